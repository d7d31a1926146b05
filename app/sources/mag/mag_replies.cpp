/*
 * Turns decoded MAG portal answers into catalogue records. list unwraps a "data" object where
 * there is one, and rows are visited in place with forEachObject. Ids come from idOf and texts
 * from s, and image completes relative picture paths against the portal's origin.
 */
#include "sources/mag/mag_replies.h"

#include "sources/catalog_pattern.h"
#include "sources/values.h"

#include <QDateTime>
#include <QUrl>

namespace zelto {

namespace {

// A timestamp that is missing or not a number reads as 0 and so gives the epoch;
// QDateTime::fromSecsSinceEpoch yields local time by default.
QDateTime localTimeOf(const ProviderValue &seconds)
{
    return QDateTime::fromSecsSinceEpoch(idOf(seconds));
}

} // namespace

QString MagReplies::token(const ProviderValue &handshake)
{
    const ProviderValue js = handshake["js"];
    return js.isObject() ? s(js["token"]) : QString();
}

ProviderValue MagReplies::list(const ProviderValue &answer)
{
    return answer.isObject() ? answer["data"] : answer;
}

QList<MagReplies::Stream> MagReplies::channels(const ProviderValue &answer, const QString &portal)
{
    return list(answer).readObjects<Stream>([&portal](const ProviderRows &rows) {
        QList<Stream> channels;
        rows.forEachObject([&](const ProviderValue &row) {
            const qint64 id = idOf(row["id"]);
            // idOf gives 0 for an id that is missing or not a number, so such rows make no
            // channel, and neither do rows with negative ids.
            if (id <= 0)
                return;
            channels.append({Item{Kind::live, id, s(row["name"]), image(row["logo"], portal), QString(), "mp4",
                                  QString(), s(row["tv_genre_id"])},
                             s(row["cmd"])});
        });
        return channels;
    });
}

QList<Category> MagReplies::categories(const ProviderValue &answer)
{
    QList<Category> categories;
    answer.forEachObject([&](const ProviderValue &row) {
        const QString id = s(row["id"]);
        const QString title = s(row["title"]);
        if (id != "*" && !title.isEmpty())
            categories.append(Category{id, title});
    });
    return categories;
}

MagReplies::MoviePage MagReplies::movies(const ProviderValue &answer, const QString &categoryId, const QString &portal)
{
    MoviePage page;
    list(answer).forEachObject([&](const ProviderValue &row) {
        // The count comes before the id check, so rows holds every object row of the page,
        // including the rows dropped below.
        ++page.rows;
        const qint64 id = idOf(row["id"]);
        if (id <= 0)
            return;
        page.movies.append({Item{Kind::movie, id, s(row["name"]), image(row["screenshot_uri"], portal),
                                 s(row["rating_imdb"]), "mp4", s(row["description"]), categoryId},
                            s(row["cmd"])});
    });
    return page;
}

qint64 MagReplies::totalItems(const ProviderValue &answer)
{
    return idOf(answer["total_items"]);
}

QList<Programme> MagReplies::programmes(const ProviderValue &answer)
{
    QList<Programme> guide;
    answer.forEachObject([&](const ProviderValue &row) {
        guide.append(Programme{s(row["name"]), s(row["descr"]), localTimeOf(row["start_timestamp"]),
                               localTimeOf(row["stop_timestamp"])});
    });
    return guide;
}

QString MagReplies::link(const ProviderValue &answer)
{
    static const CatalogPattern playerPrefix(QStringLiteral("^(ffmpeg|ffrt\\d?|auto)\\s+"));
    return CatalogPattern::trim(playerPrefix.removeFirst(s(answer["cmd"])));
}

QString MagReplies::image(const ProviderValue &value, const QString &portal)
{
    const QString text = s(value);
    // Any text that begins with "http" is returned unchanged, and that includes "https".
    if (text.isEmpty() || text.startsWith("http"))
        return text;
    const QUrl base(CatalogPattern::trim(portal), QUrl::StrictMode);
    if (!base.isValid() || base.host().isEmpty())
        return {};
    return base.scheme() + "://" + base.authority(QUrl::FullyEncoded) + (text.startsWith('/') ? "" : "/") + text;
}

} // namespace zelto
