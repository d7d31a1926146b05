/*
 * Builds the programme guides from DemoCatalogue::programmes(). refreshGuides() gives the panel
 * and the portal three hours of listings per channel and re-arms the guide timer at each half-hour
 * boundary. guideDocument() writes the playlist's guide as XMLTV text over a wider window. Both
 * read nowMs() when called, so the listings follow the clock.
 */
#include "demo_catalogue.h"
#include "demo_service.h"

#include <QDateTime>
#include <QJsonArray>

namespace zelto::demo {

namespace {

constexpr qint64 hourMs = 3600 * 1000;

QString seconds(qint64 ms)
{
    // Whole seconds, cut toward zero: 90500 ms gives 90.
    return QString::number(ms / 1000);
}

QString base64(const QString &text)
{
    // Panel listings carry their title and description as base64 of the UTF-8 bytes.
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QString xmltvTime(qint64 ms)
{
    // Fourteen digits from year to second, then the UTC offset +0000.
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QStringLiteral("yyyyMMddHHmmss")) +
           QStringLiteral(" +0000");
}

QJsonObject panelListing(const DemoChannel &channel, const DemoProgramme &programme)
{
    const auto clock = [](qint64 ms) {
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    return {{"epg_id", "1"},
            {"title", base64(programme.title)},
            {"description", base64(programme.description)},
            {"lang", "tr"},
            {"start", clock(programme.startMs)},
            {"end", clock(programme.stopMs)},
            {"channel_id", channel.guideId},
            {"start_timestamp", seconds(programme.startMs)},
            {"stop_timestamp", seconds(programme.stopMs)}};
}

QJsonObject portalListing(const DemoChannel &channel, const DemoProgramme &programme)
{
    return {{"ch_id", QString::number(channel.id)},
            {"name", programme.title},
            {"descr", programme.description},
            {"start_timestamp", seconds(programme.startMs)},
            {"stop_timestamp", seconds(programme.stopMs)}};
}

} // namespace

// The short guides of the panel and the portal: the programme on air and the next ones, made
// again whenever a programme ends.
void DemoService::refreshGuides()
{
    const qint64 now = nowMs();
    // Milliseconds left until the next half hour. At 10 minutes past, now % programmeMs is 600000,
    // so the timer fires in 1200000 ms, when a new programme starts; the value is at most 1800000,
    // so it fits the int.
    m_guideTimer->start(int(DemoCatalogue::programmeMs - now % DemoCatalogue::programmeMs));
    for (const DemoChannel &channel : DemoCatalogue::content().channels) {
        QJsonArray panelRows;
        QJsonArray portalRows;
        // Every programme overlapping the next three hours, including the one on air.
        for (const DemoProgramme &programme : DemoCatalogue::programmes(channel, now, now + 3 * hourMs)) {
            panelRows.append(panelListing(channel, programme));
            portalRows.append(portalListing(channel, programme));
        }
        // Both guides are keyed by the channel id as text, the same id the panel lists as
        // stream_id.
        m_panel.setGuide(QString::number(channel.id), panelRows);
        m_portal.setGuide(QString::number(channel.id), portalRows);
    }
}

// The XMLTV guide of the playlist, from three hours ago to fourteen hours ahead.
QByteArray DemoService::guideDocument() const
{
    const qint64 now = nowMs();
    QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv generator-info-name=\"Zelto demo\">\n");
    // All channel entries come before any programme; names and texts are escaped, so an & or < in
    // a title keeps the XML well formed.
    for (const DemoChannel &channel : DemoCatalogue::content().channels)
        xml += QStringLiteral("<channel id=\"%1\"><display-name>%2</display-name><icon src=\"%3\"/></channel>\n")
                   .arg(channel.guideId, channel.name.toHtmlEscaped(), imageUrl(DemoCatalogue::logoSlug(channel)));
    for (const DemoChannel &channel : DemoCatalogue::content().channels)
        for (const DemoProgramme &programme : DemoCatalogue::programmes(channel, now - 3 * hourMs, now + 14 * hourMs))
            xml += QStringLiteral("<programme start=\"%1\" stop=\"%2\" channel=\"%3\"><title lang=\"tr\">%4</title>"
                                  "<desc lang=\"tr\">%5</desc></programme>\n")
                       .arg(xmltvTime(programme.startMs), xmltvTime(programme.stopMs), channel.guideId,
                            programme.title.toHtmlEscaped(), programme.description.toHtmlEscaped());
    xml += QStringLiteral("</tv>\n");
    return xml.toUtf8();
}

} // namespace zelto::demo
