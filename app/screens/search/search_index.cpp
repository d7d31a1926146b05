/*
 * Merges each kind's matches into one capped list: kinds are asked in the order append added them,
 * leading hits pile up across all kinds first, and trailing hits only fill the room the cap leaves
 * after them.
 */
#include "screens/search/search_index.h"

namespace zelto {

void SearchIndex::append(std::shared_ptr<const SearchNames> kind)
{
    m_size += kind->size();
    m_kinds.append(std::move(kind));
}

QList<Item> SearchIndex::match(const QString &query, int limit) const
{
    const QString folded = SearchNames::fold(query.trimmed());
    if (folded.size() < shortestQuery)
        return {};
    const QStringList words = SearchNames::words(folded);
    QList<Item> leading;
    QList<Item> trailing;
    for (const std::shared_ptr<const SearchNames> &kind : m_kinds) {
        if (leading.size() >= limit)
            break;
        QList<int> leadingRows;
        QList<int> trailingRows;
        kind->match(words, limit - int(leading.size()), leadingRows, trailingRows);
        for (int row : std::as_const(leadingRows))
            leading.append(kind->item(row));
        for (int row : std::as_const(trailingRows))
            if (trailing.size() < limit)
                trailing.append(kind->item(row));
    }
    // With limit 150, 140 leading and 30 trailing hits, only the first 10 trailing ones are kept.
    leading.append(trailing.first(std::min(trailing.size(), qsizetype(limit) - leading.size())));
    return leading;
}

} // namespace zelto
