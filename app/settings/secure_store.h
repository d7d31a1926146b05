#pragma once

#include "engine/secure_storage.h"

#include <QMap>
#include <memory>

namespace zelto {

// The process-wide secure store. The app entry puts in place the one the host's plug-in
// registered; tests put a MemorySecureStorage. Throws std::logic_error when none is in place.
std::shared_ptr<SecureStorage> secureStore();
void setSecureStore(std::shared_ptr<SecureStorage> storage);

// A secure store that lives only as long as the process: for tests.
class MemorySecureStorage final : public SecureStorage
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

private:
    QMap<QString, QString> m_values;
};

} // namespace zelto
