#pragma once

#include <QString>
#include <optional>

#include <qcorotask.h>

namespace zelto {

// Secure key-value storage, served by a platform plug-in. Failures throw std::runtime_error
// whose text names no key value.
class SecureStorage
{
public:
    virtual ~SecureStorage() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    virtual QCoro::Task<void> remove(QString key) = 0;
};

} // namespace zelto
