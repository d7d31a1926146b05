#pragma once

#include "sources/json/provider_value.h"

#include <QHash>
#include <QString>
#include <optional>

namespace zelto {

// The decoded answers a source keeps in memory by cache key, up to a total of what they hold
// (ProviderValue::heldBytes): keeping one more lets go of the least recently used until it fits,
// and an answer larger than the whole bound is not kept (its disk file answers instead).
class CatalogMemory
{
public:
    // A panel's largest lists together, a film list of 100 MB among them.
    static constexpr qint64 defaultBound = qint64(128) << 20;

    explicit CatalogMemory(qint64 boundBytes = defaultBound) : m_bound(boundBytes) {}

    // The kept value of key, now the most recently used; none when it is not kept.
    std::optional<ProviderValue> find(const QString &key);
    void keep(const QString &key, const ProviderValue &value);
    void clear();
    // What the kept values hold together.
    qint64 heldBytes() const { return m_held; }

private:
    struct Entry {
        ProviderValue value;
        qint64 bytes = 0;
        quint64 lastUse = 0;
    };

    void remove(QHash<QString, Entry>::iterator entry);

    qint64 m_bound;
    qint64 m_held = 0;
    quint64 m_uses = 0;
    QHash<QString, Entry> m_entries;
};

} // namespace zelto
