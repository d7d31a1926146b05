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
    return js.isObject() ? _s(js.toObject().value("token")) : QString();
}

QList<QJsonObject> MagReplies::list(const QJsonValue &answer)
{
    return Catalog::_rows(answer.isObject() ? answer.toObject().value("data") : answer);
}

QList<MagReplies::Stream> MagReplies::channels(const QJsonValue &answer, const QString &portal)
{
    QList<Stream> channels;
    for (const QJsonObject &row : list(answer)) {
        const qint64 id = idOf(row.value("id"));
        if (id <= 0)
            continue;
        channels.append({Item{Kind::live, id, _s(row.value("name")), image(row.value("logo"), portal), QString(), "mp4",
                              QString(), _s(row.value("tv_genre_id"))},
                         _s(row.value("cmd"))});
    }
    return channels;
}

QList<Category> MagReplies::categories(const QJsonValue &answer)
{
    QList<Category> categories;
    for (const QJsonObject &row : Catalog::_rows(answer)) {
        const QString id = _s(row.value("id"));
        const QString title = _s(row.value("title"));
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
        movies.append({Item{Kind::movie, id, _s(row.value("name")), image(row.value("screenshot_uri"), portal),
                            _s(row.value("rating_imdb")), "mp4", _s(row.value("description")), categoryId},
                       _s(row.value("cmd"))});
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
    for (const QJsonObject &row : Catalog::_rows(answer))
        guide.append(Programme{_s(row.value("name")), _s(row.value("descr")), localTimeOf(row.value("start_timestamp")),
                               localTimeOf(row.value("stop_timestamp"))});
    return guide;
}

QString MagReplies::link(const QJsonValue &answer)
{
    static const CatalogPattern playerPrefix(QStringLiteral("^(ffmpeg|ffrt\\d?|auto)\\s+"));
    return CatalogPattern::trim(playerPrefix.removeFirst(_s(answer.toObject().value("cmd"))));
}

QString MagReplies::image(const QJsonValue &value, const QString &portal)
{
    const QString text = _s(value);
    if (text.isEmpty() || text.startsWith("http"))
        return text;
    const QUrl base(CatalogPattern::trim(portal), QUrl::StrictMode);
    if (!base.isValid() || base.host().isEmpty())
        return {};
    return base.scheme() + "://" + base.authority(QUrl::FullyEncoded) + (text.startsWith('/') ? "" : "/") + text;
}

} // namespace zelto
