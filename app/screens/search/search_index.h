#pragma once

#include "screens/search/search_names.h"

#include <QList>
#include <memory>

namespace zelto {

// The whole catalogue of a line as the search screen finds it: the titles of each kind in the
// order they were added (movies, series, live channels), each kind folded once on a worker.
class SearchIndex
{
public:
    void append(std::shared_ptr<const SearchNames> kind);
    int size() const { return m_size; }

    // The titles whose folded name holds every word of the query, those that start with its
    // first word first, each group in index order; at most limit. None for a folded query of
    // fewer than two characters.
    QList<Item> match(const QString &query, int limit) const;

    static constexpr int shortestQuery = 2;

private:
    QList<std::shared_ptr<const SearchNames>> m_kinds;
    int m_size = 0;
};

} // namespace zelto
