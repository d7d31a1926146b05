#include "sources/mag/mag_replies.h"

#include "sources/catalog.h"
#include "sources/catalog_pattern.h"
#include "sources/values.h"

#include <QDateTime>
#include <QUrl>

namespace zelto {

namespace {

QDateTime localTimeOf(const QJsonValue &seconds)
{
    return QDateTime::fromSecsSinceEpoch(idOf(seconds));
}

} // namespace

QString MagReplies::token(const QJsonValue &handshake)
{
    const QJsonValue js = handshake.toObject().value("js");
    return js.isObject() ? s(js.toObject().value("token")) : QString();
}

QList<QJsonObject> MagReplies::list(const QJsonValue &answer)
{
    return Catalog::rows(answer.isObject() ? answer.toObject().value("data") : answer);
}

QList<MagReplies::Stream> MagReplies::channels(const QJsonValue &answer, const QString &portal)
{
    QList<Stream> channels;
    for (const QJsonObject &row : list(answer)) {
        const qint64 id = idOf(row.value("id"));
        if (id <= 0)
            continue;
        channels.append({Item{Kind::live, id, s(row.value("name")), image(row.value("logo"), portal), QString(), "mp4",
                              QString(), s(row.value("tv_genre_id"))},
                         s(row.value("cmd"))});
    }
    return channels;
}

QList<Category> MagReplies::categories(const QJsonValue &answer)
{
    QList<Category> categories;
    for (const QJsonObject &row : Catalog::rows(answer)) {
        const QString id = s(row.value("id"));
        const QString title = s(row.value("title"));
        if (id != "*" && !title.isEmpty())
            categories.append(Category{id, title});
    }
    return categories;
}

QList<MagReplies::Stream> MagReplies::movies(const QList<QJsonObject> &rows, const QString &categoryId,
                                             const QString &portal)
{
    QList<Stream> movies;
    for (const QJsonObject &row : rows) {
        const qint64 id = idOf(row.value("id"));
        if (id <= 0)
            continue;
        movies.append({Item{Kind::movie, id, s(row.value("name")), image(row.value("screenshot_uri"), portal),
                            s(row.value("rating_imdb")), "mp4", s(row.value("description")), categoryId},
                       s(row.value("cmd"))});
    }
    return movies;
}

qint64 MagReplies::totalItems(const QJsonValue &answer)
{
    return idOf(answer.toObject().value("total_items"));
}

QList<Programme> MagReplies::programmes(const QJsonValue &answer)
{
    QList<Programme> guide;
    for (const QJsonObject &row : Catalog::rows(answer))
        guide.append(Programme{s(row.value("name")), s(row.value("descr")), localTimeOf(row.value("start_timestamp")),
                               localTimeOf(row.value("stop_timestamp"))});
    return guide;
}

QString MagReplies::link(const QJsonValue &answer)
{
    static const CatalogPattern playerPrefix(QStringLiteral("^(ffmpeg|ffrt\\d?|auto)\\s+"));
    return CatalogPattern::trim(playerPrefix.removeFirst(s(answer.toObject().value("cmd"))));
}

QString MagReplies::image(const QJsonValue &value, const QString &portal)
{
    const QString text = s(value);
    if (text.isEmpty() || text.startsWith("http"))
        return text;
    const QUrl base(CatalogPattern::trim(portal), QUrl::StrictMode);
    if (!base.isValid() || base.host().isEmpty())
        return {};
    return base.scheme() + "://" + base.authority(QUrl::FullyEncoded) + (text.startsWith('/') ? "" : "/") + text;
}

} // namespace zelto
