/*
 * Gives each (group, show) pair of spans a series number from an open-addressing table with linear
 * probing, where slot number 0 marks an empty slot and so numbers start at 1. Keys are not copied,
 * so the texts they point into must outlive this object.
 */
#include "sources/m3u/series_keys.h"

#include <bit>

namespace zelto {

// Sizes to a power of two at least 2 × series + 2 (100 series give 256 slots) and reinserts old
// slots by their stored hash; a size no larger than now changes nothing.
void M3uSeriesKeys::reserve(size_t series)
{
    // At most half full, a power of two so that a mask finds the slot.
    const size_t size = std::bit_ceil(std::max<size_t>(16, 2 * series + 2));
    if (size <= m_slots.size())
        return;
    m_keys.reserve(series);
    const std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(size));
    const size_t mask = size - 1;
    for (const Slot &slot : old) {
        if (!slot.number)
            continue;
        size_t i = slot.hash & mask;
        while (m_slots[i].number)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

// On a miss both the raw key and, when repaired, the decoded key get one number, so a later
// different malformed spelling finds the decoded key and reuses it.
std::pair<qint32, bool> M3uSeriesKeys::numberOf(Span group, Span show)
{
    const size_t hash = hashOf(group, show);
    if (const Slot *known = find(group, show, hash))
        return {known->number, false};
    // New bytes may still be a known text spelled with other malformed sequences.
    const Span textGroup = canonical(group);
    const Span textShow = canonical(show);
    const bool repaired = textGroup.data() != group.data() || textShow.data() != show.data();
    const size_t textHash = repaired ? hashOf(textGroup, textShow) : hash;
    const Slot *known = repaired ? find(textGroup, textShow, textHash) : nullptr;
    const qint32 number = known ? known->number : ++m_count;
    if (repaired && !known)
        insert(textGroup, textShow, textHash, number);
    insert(group, show, hash, number);
    return {number, !known};
}

size_t M3uSeriesKeys::hashOf(Span group, Span show)
{
    const size_t h = std::hash<Span>{}(group);
    return h ^ (std::hash<Span>{}(show) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

const M3uSeriesKeys::Slot *M3uSeriesKeys::find(Span group, Span show, size_t hash) const
{
    if (m_slots.empty())
        return nullptr;
    const size_t mask = m_slots.size() - 1;
    // The table is kept at most half full, so probing always reaches an empty slot and the loop
    // ends.
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot &slot = m_slots[i];
        if (!slot.number)
            return nullptr;
        if (slot.hash != hash)
            continue;
        const Key &key = m_keys[size_t(slot.key)];
        if (key.group == group && key.show == show)
            return &slot;
    }
}

void M3uSeriesKeys::insert(Span group, Span show, size_t hash, qint32 number)
{
    // Growing passes the slot count as the series count, so 16 slots become bit_ceil(34) = 64.
    if (2 * (m_keys.size() + 1) > m_slots.size())
        reserve(m_slots.size());
    const size_t mask = m_slots.size() - 1;
    size_t i = hash & mask;
    while (m_slots[i].number)
        i = (i + 1) & mask;
    m_slots[i] = {hash, qint32(m_keys.size()), number};
    m_keys.push_back({group, show});
}

Span M3uSeriesKeys::canonical(Span text)
{
    if (isValidUtf8(text))
        return text;
    // A deque keeps earlier strings in place when one is added, so spans handed out before stay
    // valid.
    return m_repaired.emplace_back(toText(text).toStdString());
}

} // namespace zelto
