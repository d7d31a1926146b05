/*
 * Holds the process-wide secure storage in a function-local static, and gives a map-backed store
 * for tests. secureStore throws std::logic_error until setSecureStore has put a store in place.
 * Passing null to setSecureStore returns it to that state.
 */
#include "settings/secure_store.h"

#include <stdexcept>

namespace zelto {

namespace {

std::shared_ptr<SecureStorage> &installedStore()
{
    static std::shared_ptr<SecureStorage> store;
    return store;
}

} // namespace

std::shared_ptr<SecureStorage> secureStore()
{
    const auto &store = installedStore();
    if (!store)
        throw std::logic_error("no secure storage is registered");
    return store;
}

void setSecureStore(std::shared_ptr<SecureStorage> storage)
{
    installedStore() = std::move(storage);
}

QCoro::Task<std::optional<QString>> MemorySecureStorage::read(QString key)
{
    const auto found = m_values.constFind(key);
    // A missing key gives none, not an empty text.
    if (found == m_values.constEnd())
        co_return std::nullopt;
    co_return *found;
}

QCoro::Task<void> MemorySecureStorage::write(QString key, QString value)
{
    m_values.insert(key, value);
    co_return;
}

QCoro::Task<void> MemorySecureStorage::remove(QString key)
{
    m_values.remove(key);
    co_return;
}

} // namespace zelto
