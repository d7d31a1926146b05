#pragma once

#include "engine/secure_storage.h"

namespace zelto {

// Secure storage in the desktop's Secret Service through qtkeychain. The keychain's plain-text
// fallback stays off: without a Secret Service every call fails.
class KeychainStorage final : public SecureStorage
{
public:
    explicit KeychainStorage(QString service);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

private:
    QString m_service;
};

} // namespace zelto
