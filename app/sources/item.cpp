/*
 * Converts catalogue items between their kind name, their key, the service's JSON form and the
 * compact JSON form; fromWeb reads a service object back into an item.
 */
#include "sources/item.h"

#include "sources/values.h"

namespace zelto {

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::live:
        return QStringLiteral("live");
    case Kind::movie:
        return QStringLiteral("movie");
    case Kind::series:
        return QStringLiteral("series");
    }
    // Reached only for a value outside the three kinds, which gets an empty name.
    return {};
}

QString Item::key() const
{
    return kindName(kind) + u':' + QString::number(id);
}

QJsonObject Item::toWeb() const
{
    return {{"id", id}, {"name", name}, {"icon", icon}, {"rating", rating}, {"ext", ext}};
}

Item Item::fromWeb(Kind kind, const QJsonObject &map)
{
    // When ext reads as empty, the item gets "mp4".
    const QString ext = s(map.value(QLatin1String("ext")));
    // Plot and category stay empty because the service form carries neither.
    return Item{kind,
                idOf(map.value(QLatin1String("id"))),
                s(map.value(QLatin1String("name"))),
                img(map.value(QLatin1String("icon"))),
                s(map.value(QLatin1String("rating"))),
                ext.isEmpty() ? QStringLiteral("mp4") : ext,
                {},
                {}};
}

QJsonObject Item::toJson() const
{
    // The kind is stored as its index, 0 to 2.
    return {{"k", int(kind)}, {"id", id}, {"n", name}, {"i", icon},
            {"r", rating},    {"e", ext}, {"p", plot}, {"c", category}};
}

} // namespace zelto
