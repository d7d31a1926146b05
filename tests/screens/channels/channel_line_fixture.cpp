/*
 * Builds a profile on a service line backed by a fake panel and lets tests fill that panel's live
 * categories, streams and short guides. The constructor starts both live lists empty. addCategory
 * keeps every category and stream added so far and republishes the whole set each time. enter
 * starts watching the profile and installs the resulting state in AppScope, and the destructor
 * clears that install. guideRequests reads back what the panel received.
 */
#include "channel_line_fixture.h"

#include "common/picture_route.h"
#include "ui/root/app_scope.h"

namespace zelto::testing {

ChannelLineTest::ChannelLineTest()
{
    profile = addProfile(QStringLiteral("Ayşe"));
    panelLine = lineOn(panel);
    // Stores the panel's line id under the "sub" preference and waits for the write before any
    // test body runs.
    awaitTask(prefs->setInt(QStringLiteral("sub"), panelLine));
    // Both live lists are set to empty arrays so the panel has rows to answer with even when a
    // test adds no category.
    panel.setRows(QStringLiteral("get_live_categories"), {});
    panel.setRows(QStringLiteral("get_live_streams"), {});
}

ChannelLineTest::~ChannelLineTest()
{
    // Undoes the install made by enter, so no app state stays installed once the fixture is gone.
    AppScope::install(nullptr);
}

qint64 ChannelLineTest::lineOn(FakePanel &provider)
{
    // The credentials are fixed as u and p, the same pair the fixture's panel is built with.
    return addServiceLine(
        {{"xtream", QJsonObject{{"server", provider.address()}, {"username", "u"}, {"password", "p"}}}});
}

QList<qint64> ChannelLineTest::addCategory(const QString &id, const QString &title, const QStringList &names,
                                           const QString &icon)
{
    m_categories.append(QJsonObject{{"category_id", id}, {"category_name", title}});
    QList<qint64> ids;
    for (const QString &name : names) {
        // Ids run on from every stream added so far, across categories: a first category of two
        // names gives 1 and 2, and a later one-name category gives 3.
        const qint64 streamId = m_streams.size() + 1;
        m_streams.append(
            QJsonObject{{"stream_id", streamId}, {"name", name}, {"stream_icon", icon}, {"category_id", id}});
        ids.append(streamId);
    }
    // Whole arrays are set each time, so categories and streams from earlier calls stay listed.
    panel.setRows(QStringLiteral("get_live_categories"), m_categories);
    panel.setRows(QStringLiteral("get_live_streams"), m_streams);
    return ids;
}

QJsonObject ChannelLineTest::programme(const QString &title, qint64 startInS, qint64 stopInS,
                                       const QString &description) const
{
    // Times are whole seconds on the fake clock. At 1,000,000 ms, for example, a startInS of -600
    // gives a start_timestamp of "400".
    const qint64 now = clock.nowMs() / 1000;
    // Title and description go out as base64 of their UTF-8 bytes, and the guide tests expect them
    // back decoded.
    return {{"title", QString::fromLatin1(title.toUtf8().toBase64())},
            {"description", QString::fromLatin1(description.toUtf8().toBase64())},
            {"start_timestamp", QString::number(now + startInS)},
            {"stop_timestamp", QString::number(now + stopInS)}};
}

void ChannelLineTest::setGuide(qint64 channelId, const QJsonArray &programmes)
{
    // The panel keys guides by the channel id written as a decimal string.
    panel.setGuide(QString::number(channelId), programmes);
}

void ChannelLineTest::featureTop(const QJsonArray &groups, const QJsonObject &shots)
{
    service.setWebExtra({{"live", QJsonObject{{"top", groups}, {"shots", shots}}}});
}

AppState &ChannelLineTest::enter()
{
    AppState &app = startWatching(profile);
    AppScope::install(&app);
    return app;
}

int ChannelLineTest::guideRequests(qint64 channelId) const
{
    // Only get_short_epg requests for this exact stream id are counted, across every request the
    // panel has recorded so far.
    int count = 0;
    for (const RecordedRequest &request : panel.requests())
        if (request.queryValue(QStringLiteral("action")) == QLatin1String("get_short_epg") &&
            request.queryValue(QStringLiteral("stream_id")) == QString::number(channelId))
            ++count;
    return count;
}

QString ChannelLineTest::picture(const QByteArray &path, const QColor &colour)
{
    // Serves a 320x180 picture in the colour at path and returns the panel's address with the path
    // appended.
    routePicture(panel.server(), path, colour, {320, 180});
    return panel.address() + QString::fromLatin1(path);
}

} // namespace zelto::testing
