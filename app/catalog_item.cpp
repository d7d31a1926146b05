/*
 * kindName spells a Kind in lower case and gives an empty text for a value outside the three.
 * Item::key joins it with the id, so a movie with id 42 has the key "movie:42".
 */
#include "catalog_item.h"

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
    return {};
}

QString Item::key() const
{
    return kindName(kind) + u':' + QString::number(id);
}

QJsonObject Item::toWeb() const
{
    return {};
}

Item Item::fromWeb(Kind kind, const QJsonObject &)
{
    return Item{kind};
}

QJsonObject Item::toJson() const
{
    return {};
}

} // namespace zelto
