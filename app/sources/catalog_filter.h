#pragma once

#include "sources/category.h"
#include "sources/item.h"

#include <QList>
#include <QSet>
#include <QString>

namespace zelto {

class CatalogPattern;

// The process-wide adult filter and the children's category filter. Catalog inherits them, so
// they read Catalog::adultAllowed, Catalog::isAdult and so on.
class CatalogFilter
{
public:
    // Adult titles are shown while this is true.
    static inline bool adultAllowed = false;
    // The service's adult titles: "m:" or "s:" followed by an anorm key.
    static inline QSet<QString> adultSet;

    // True when the item is hidden as adult; flag is the provider's own adult mark.
    static bool isAdult(const Item &item, bool flag = false);
    // The same with the allowance and the title list given, for a worker that took copies of
    // them: the statics belong to the UI thread.
    static bool isAdultUnder(const Item &item, bool allowed, const QSet<QString> &titles, bool flag = false);
    // The allowance and the title list as they stand, for a worker that filters rows.
    struct AdultFilter {
        bool allowed = false;
        QSet<QString> titles;
        bool hides(const Item &item, bool flag) const { return isAdultUnder(item, allowed, titles, flag); }
    };
    static AdultFilter adultFilter() { return {adultAllowed, adultSet}; }
    // Whether rows marked adult may be shown by a source with the given children-only flag.
    static bool adultVisible(bool kidsOnly);
    // The adult words, case-insensitive.
    static const CatalogPattern &adult();
    // Whether a name or title holds adult words (long texts are cut first).
    static bool hasAdultWords(const QString &text);
    // The children's category words, case-insensitive.
    static const CatalogPattern &kidsRe();
    // The steps every categories operation ends with: drops titles with adult words unless
    // adultVisible, then keeps only children's categories while kidsOnly (all when none is one).
    static QList<Category> filterCategories(QList<Category> categories, bool kidsOnly);
};

} // namespace zelto
