/*
 * Decides which adult and children's content a viewer sees. Items and categories are tested
 * against two case-insensitive word patterns over at most maxNameLength characters. Items are also
 * looked up in a set of normalized adult titles.
 */
#include "catalog_filter.h"

#include "catalog_names.h"
#include "catalog_pattern.h"

namespace zelto {

bool CatalogFilter::isAdult(const Item &item, bool flag)
{
    // Order matters: allowing adult content outranks the item's own flag, its name words and the
    // title set.
    if (adultAllowed)
        return false;
    if (flag)
        return true;
    if (hasAdultWords(item.name))
        return true;
    if (adultSet.isEmpty())
        return false;
    // Live items fall under "m:" too. The set is checked with the trailing year and without it,
    // both through anorm.
    const QString prefix = item.kind == Kind::series ? QStringLiteral("s:") : QStringLiteral("m:");
    return adultSet.contains(prefix + CatalogNames::anorm(CatalogNames::_noYear(item.name))) ||
           adultSet.contains(prefix + CatalogNames::anorm(item.name));
}

bool CatalogFilter::adultVisible(bool kidsOnly)
{
    return adultAllowed && !kidsOnly;
}

const CatalogPattern &CatalogFilter::_adult()
{
    static const CatalogPattern pattern(
        QStringLiteral(R"(\bxxx\b|\badults?\b|\+18|18\+|yetişkin|yetiskin|erotik|for adults)"),
        CatalogPattern::insensitive);
    return pattern;
}

const CatalogPattern &CatalogFilter::_kidsRe()
{
    static const CatalogPattern pattern(
        QStringLiteral(
            R"((ç|c)ocuk|kids?\b|child|cartoon|(ç|c)izgi|anim|disney|aile|family|junior|baby|minika|nick|pixar)"),
        CatalogPattern::insensitive);
    return pattern;
}

bool CatalogFilter::hasAdultWords(const QString &text)
{
    return _adult().matches(text.left(CatalogNames::maxNameLength));
}

QList<Category> CatalogFilter::filterCategories(QList<Category> categories, bool kidsOnly)
{
    if (!adultVisible(kidsOnly))
        categories.removeIf([](const Category &category) { return hasAdultWords(category.title); });
    if (!kidsOnly)
        return categories;
    QList<Category> children;
    for (const Category &category : categories) {
        if (_kidsRe().matches(category.title.left(CatalogNames::maxNameLength)))
            children.append(category);
    }
    // When no title looks like children's content, the kids view falls back to every category left
    // after the adult filter rather than to an empty list.
    return children.isEmpty() ? categories : children;
}

} // namespace zelto
