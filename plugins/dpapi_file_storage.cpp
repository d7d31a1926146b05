/*
 * Adapts the synchronous DpapiFileStore to the coroutine SecureStorage interface. Each task does
 * all its work without suspending, converting keys and values between QString and std::string.
 */
#include "plugins/dpapi_file_storage.h"

namespace zelto {

DpapiFileStorage::DpapiFileStorage(const QString &folder) : m_store(folder.toStdWString()) {}

QCoro::Task<std::optional<QString>> DpapiFileStorage::read(QString key)
{
    // toStdString gives UTF-8 and fromStdString reads UTF-8 back, so non-ASCII keys and values
    // survive the round trip.
    const auto value = m_store.Read(key.toStdString());
    if (!value)
        co_return std::nullopt;
    co_return QString::fromStdString(*value);
}

QCoro::Task<void> DpapiFileStorage::write(QString key, QString value)
{
    m_store.Write(key.toStdString(), value.toStdString());
    co_return;
}

QCoro::Task<void> DpapiFileStorage::remove(QString key)
{
    m_store.Remove(key.toStdString());
    co_return;
}

} // namespace zelto
