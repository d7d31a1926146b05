/*
 * Holds the adult and children's filters. isAdultUnder decides in a fixed order: the allowance,
 * the provider's flag, adult words, then the title set. hasAdultWords runs a cheap ASCII prefilter
 * before the regular expression, and filterCategories combines the adult and children's filters
 * for category lists.
 */
#include "sources/catalog_filter.h"

#include "sources/catalog_names.h"
#include "sources/catalog_pattern.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace zelto {
namespace {

char16_t asciiLower(char16_t unit)
{
    // Only A-Z are lowered; every other unit is returned unchanged.
    return unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit;
}

bool holdsRunAt(QStringView text, qsizetype at, std::string_view run)
{
    // The runs are lower-case ASCII, so they are compared against lowered units; a run that would
    // reach past the end of the text fails.
    if (text.size() - at < qsizetype(run.size()))
        return false;
    for (std::size_t i = 0; i < run.size(); ++i) {
        if (asciiLower(text[at + qsizetype(i)].unicode()) != char16_t(run[i]))
            return false;
    }
    return true;
}

// Every adult word of adult()'s pattern holds one of these ASCII runs (keep the two together),
// compared without case; a letter outside ASCII never matches an ASCII one. Names without any
// skip the pattern, which most of them do.
bool mayHoldAdultWords(QStringView text)
{
    static constexpr std::array<std::string_view, 6> runs = {"xxx", "adult", "+18", "18+", "yet", "erotik"};
    // By ASCII character, the runs that begin with it, one bit a run.
    static constexpr std::array<std::uint8_t, 128> runsByFirst = [] {
        std::array<std::uint8_t, 128> firsts{};
        for (std::size_t i = 0; i < runs.size(); ++i)
            firsts[std::size_t(runs[i].front())] |= std::uint8_t(1u << i);
        return firsts;
    }();
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t first = asciiLower(text[at].unicode());
        // Units from 128 up have no candidates. The inner loop stops once no higher bit is left,
        // so it covers at most six runs.
        const std::uint8_t candidates = first < runsByFirst.size() ? runsByFirst[first] : 0;
        for (std::size_t i = 0; candidates >> i; ++i) {
            if ((candidates >> i & 1) && holdsRunAt(text, at, runs[i]))
                return true;
        }
    }
    return false;
}

} // namespace

bool CatalogFilter::isAdult(const Item &item, bool flag)
{
    return isAdultUnder(item, adultAllowed, adultSet, flag);
}

bool CatalogFilter::isAdultUnder(const Item &item, bool allowed, const QSet<QString> &titles, bool flag)
{
    // The allowance overrides everything, even the provider's own flag.
    if (allowed)
        return false;
    if (flag)
        return true;
    if (hasAdultWords(item.name))
        return true;
    if (titles.isEmpty())
        return false;
    // A movie "Film (2019)" is looked up as "m:film" and as "m:film 2019".
    const QString prefix = item.kind == Kind::series ? QStringLiteral("s:") : QStringLiteral("m:");
    return titles.contains(prefix + CatalogNames::anorm(CatalogNames::noYear(item.name))) ||
           titles.contains(prefix + CatalogNames::anorm(item.name));
}

bool CatalogFilter::adultVisible(bool kidsOnly)
{
    return adultAllowed && !kidsOnly;
}

const CatalogPattern &CatalogFilter::adult()
{
    static const CatalogPattern pattern(
        QStringLiteral(R"(\bxxx\b|\badults?\b|\+18|18\+|yetişkin|yetiskin|erotik|for adults)"),
        CatalogPattern::insensitive);
    return pattern;
}

const CatalogPattern &CatalogFilter::kidsRe()
{
    static const CatalogPattern pattern(
        QStringLiteral(
            R"((ç|c)ocuk|kids?\b|child|cartoon|(ç|c)izgi|anim|disney|aile|family|junior|baby|minika|nick|pixar)"),
        CatalogPattern::insensitive);
    return pattern;
}

bool CatalogFilter::hasAdultWords(const QString &text)
{
    const QStringView name = QStringView(text).left(CatalogNames::maxNameLength);
    // The prefilter skips the regular expression for most names.
    return mayHoldAdultWords(name) && adult().matches(name.toString());
}

QList<Category> CatalogFilter::filterCategories(QList<Category> categories, bool kidsOnly)
{
    if (!adultVisible(kidsOnly))
        categories.removeIf([](const Category &category) { return hasAdultWords(category.title); });
    if (!kidsOnly)
        return categories;
    QList<Category> children;
    for (const Category &category : categories) {
        if (kidsRe().matches(category.title.left(CatalogNames::maxNameLength)))
            children.append(category);
    }
    // When no category matches the children's words, the adult-filtered list is returned instead
    // of an empty one.
    return children.isEmpty() ? categories : children;
}

} // namespace zelto
