#pragma once

#include "engine/secure_storage.h"
#include "host/platform/win32/dpapi_file_store.h"

namespace zelto {

// Secure storage on Windows: one DPAPI-protected file per key (the Credential Manager refuses
// values over 2,560 bytes, too small for twenty local lines).
class DpapiFileStorage final : public SecureStorage
{
public:
    explicit DpapiFileStorage(const QString &folder);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

private:
    win32::DpapiFileStore m_store;
};

} // namespace zelto
