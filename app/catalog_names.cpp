#include "catalog_names.h"

namespace zelto {

QString cleanName(const QString &title)
{
    return title;
}

QString upper(const QString &text)
{
    return text.toUpper();
}

std::optional<QString> ratingText(const QString &)
{
    return std::nullopt;
}

std::optional<QString> yearOf(const QString &)
{
    return std::nullopt;
}

QString CatalogNames::_noYear(const QString &title)
{
    return title;
}

QString CatalogNames::chName(const QString &name)
{
    return name;
}

QString CatalogNames::fold(const QString &text)
{
    return text.toLower();
}

QString CatalogNames::chKey(const QString &name)
{
    return fold(name);
}

QString CatalogNames::anorm(const QString &title)
{
    return fold(title);
}

} // namespace zelto
