/*
 * Builds content-source failures whose text is a message or "HTTP <status>".
 */
#include "sources/catalog_error.h"

namespace zelto {

CatalogError::CatalogError(const QString &message) : std::runtime_error(message.toStdString()) {}

CatalogError CatalogError::httpStatus(int status)
{
    return CatalogError(QStringLiteral("HTTP %1").arg(status));
}

} // namespace zelto
