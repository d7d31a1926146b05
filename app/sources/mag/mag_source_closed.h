#pragma once

#include "sources/catalog_error.h"

#include <QPointer>

namespace zelto {

// Raised by a portal operation whose source was dropped while the operation waited.
class MagSourceClosed : public CatalogError
{
public:
    MagSourceClosed() : CatalogError(QStringLiteral("portal source closed")) {}

    // Call after every co_await of a member coroutine.
    template <typename T> static void ensureAlive(const QPointer<T> &self)
    {
        if (!self)
            throw MagSourceClosed();
    }
};

} // namespace zelto
