/*
 * Sorts the season keys by their value as a whole number; a key with no such value sorts as 0, and
 * the stable sort keeps ties in the map's key order.
 */
#include "sources/details.h"

#include "sources/values.h"

#include <algorithm>

namespace zelto {

QStringList Details::seasons() const
{
    QStringList keys = episodes.keys();
    std::stable_sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) {
        return wholeNumber(a).value_or(0) < wholeNumber(b).value_or(0);
    });
    return keys;
}

} // namespace zelto
