#pragma once

#include "support/async.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include <qcorotask.h>

namespace zelto {

// Memoised requests by key. An entry, pending or finished, is shared unchanged by every
// later caller; a request that fails is forgotten, so the next call asks again. The entries
// outlive their owner while requests run.
template <typename T> class KeyedOnce
{
public:
    using Request = std::function<QCoro::Task<T>()>;

    KeyedOnce() : m_entries(std::make_shared<QHash<QString, Entry>>()) {}

    QCoro::Task<T> get(QString key, Request request)
    {
        const Entry entry = entryFor(key, request);
        SharedTask<void> done = *entry.done;
        co_await done.get();
        // A copy for each caller: the value stays in the entry for the next one.
        co_return T(*entry.value);
    }

    void clear() { m_entries->clear(); }

private:
    // The value lives beside the shared completion rather than in a SharedTask<T>, whose get()
    // co_returns its stored value as an lvalue, which QCoro moves out to the first caller.
    struct Entry {
        quint64 serial = 0;
        std::shared_ptr<T> value;
        std::optional<SharedTask<void>> done;
    };
    using Entries = QHash<QString, Entry>;

    Entry entryFor(const QString &key, const Request &request)
    {
        if (const auto found = m_entries->constFind(key); found != m_entries->cend() && found->done)
            return *found;
        // The entry is in place before the request starts, so that a request that fails at once
        // still finds and removes it.
        Entry entry{++m_serial, std::make_shared<T>(), std::nullopt};
        m_entries->insert(key, entry);
        entry.done.emplace(fill(m_entries, key, entry.serial, entry.value, request()));
        if (const auto found = m_entries->find(key); found != m_entries->end() && found->serial == entry.serial)
            *found = entry;
        return entry;
    }

    static QCoro::Task<void> fill(std::shared_ptr<Entries> entries, QString key, quint64 serial,
                                  std::shared_ptr<T> value, QCoro::Task<T> request)
    {
        try {
            *value = co_await std::move(request);
        } catch (...) {
            // Only this request's own entry: clear() or a newer request may have replaced it.
            if (const auto found = entries->constFind(key); found != entries->cend() && found->serial == serial)
                entries->erase(found);
            throw;
        }
    }

    std::shared_ptr<Entries> m_entries;
    quint64 m_serial = 0;
};

} // namespace zelto
