/*
 * Keeps preferences in a map in memory; each write or removal is done before its task first
 * suspends and never fails.
 */
#include "settings/memory_preference_store.h"

namespace zelto {

QCoro::Task<void> MemoryPreferenceStore::remove(QString key)
{
    m_texts.remove(key);
    co_return;
}

std::optional<QString> MemoryPreferenceStore::readText(const QString &key) const
{
    const auto found = m_texts.constFind(key);
    if (found == m_texts.constEnd())
        return std::nullopt;
    return *found;
}

QCoro::Task<void> MemoryPreferenceStore::writeText(QString key, QString text)
{
    m_texts.insert(key, text);
    co_return;
}

} // namespace zelto
