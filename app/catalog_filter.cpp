#include "catalog_filter.h"

#include "catalog_pattern.h"

namespace zelto {

bool CatalogFilter::isAdult(const Item &, bool flag)
{
    return !adultAllowed && flag;
}

bool CatalogFilter::adultVisible(bool kidsOnly)
{
    return adultAllowed && !kidsOnly;
}

const CatalogPattern &CatalogFilter::_adult()
{
    static const CatalogPattern pattern(QStringLiteral("xxx"), CatalogPattern::insensitive);
    return pattern;
}

const CatalogPattern &CatalogFilter::_kidsRe()
{
    static const CatalogPattern pattern(QStringLiteral("kids"), CatalogPattern::insensitive);
    return pattern;
}

QList<Category> CatalogFilter::filterCategories(QList<Category> categories, bool)
{
    return categories;
}

} // namespace zelto
