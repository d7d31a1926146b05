/*
 * Keeps decoded answers in a hash stamped from one use counter. find re-stamps an entry, keep
 * drops any entry of the same key and then evicts the lowest stamp until the new bytes fit, and
 * remove keeps m_held equal to the entries' summed bytes.
 */
#include "sources/cache/catalog_memory.h"

#include <algorithm>

namespace zelto {

std::optional<ProviderValue> CatalogMemory::find(const QString &key)
{
    const auto entry = m_entries.find(key);
    if (entry == m_entries.end())
        return std::nullopt;
    // The counter grows on every find and keep, so stamps never repeat and the smallest marks the
    // least recently used entry.
    entry->lastUse = ++m_uses;
    return entry->value;
}

void CatalogMemory::keep(const QString &key, const ProviderValue &value)
{
    if (const auto kept = m_entries.find(key); kept != m_entries.end())
        remove(kept);
    const qint64 bytes = value.heldBytes();
    // The old entry of key is already gone here, so an oversized value leaves key with nothing
    // kept.
    if (bytes > m_bound)
        return;
    // The answers kept are a few dozen: the least recently used is looked for among them all.
    while (m_held + bytes > m_bound) {
        remove(std::min_element(m_entries.begin(), m_entries.end(),
                                [](const Entry &a, const Entry &b) { return a.lastUse < b.lastUse; }));
    }
    m_entries.insert(key, Entry{value, bytes, ++m_uses});
    m_held += bytes;
}

void CatalogMemory::clear()
{
    m_entries.clear();
    m_held = 0;
}

void CatalogMemory::remove(QHash<QString, Entry>::iterator entry)
{
    m_held -= entry->bytes;
    m_entries.erase(entry);
}

} // namespace zelto
