#pragma once

#include "sources/m3u/span.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace zelto {

// Series numbers by group and show name. The keys are the rows' own texts in the playlist, so
// an episode costs one hash and one comparison, not a string of its own. Texts told apart only
// by malformed UTF-8 share the number of the one text they decode to.
class M3uSeriesKeys
{
public:
    void reserve(size_t series);
    // The number of the series (numbered from 1 in the order first asked) and whether it is new.
    std::pair<qint32, bool> numberOf(Span group, Span show);
    qint32 size() const { return m_count; }

private:
    // Small, so that the table stays in the cache; the texts are looked at only on equal hashes.
    struct Slot {
        size_t hash = 0;
        qint32 key = 0;    // position in m_keys
        qint32 number = 0; // 0: empty
    };
    struct Key {
        Span group;
        Span show;
    };

    static size_t hashOf(Span group, Span show);
    const Slot *find(Span group, Span show, size_t hash) const;
    void insert(Span group, Span show, size_t hash, qint32 number);
    // The text as decoding gives it again: itself when valid UTF-8, else a repaired copy kept here.
    Span canonical(Span text);

    std::vector<Slot> m_slots;
    std::vector<Key> m_keys;
    qint32 m_count = 0;
    std::deque<std::string> m_repaired;
};

} // namespace zelto
