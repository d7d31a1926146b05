/*
 * A CatalogCacheFile holds a path and a stamp, both moved in at construction. forText returns no
 * file for any text, so Catalog::_file hands its cache an empty optional.
 */
#include "catalog_cache_file.h"

namespace zelto {

CatalogCacheFile::CatalogCacheFile(QString path, QByteArray stamp) : m_path(std::move(path)), m_stamp(std::move(stamp))
{}

std::optional<CatalogCacheFile> CatalogCacheFile::forText(const QString &)
{
    return std::nullopt;
}

QString CatalogCacheFile::folder()
{
    return {};
}

QString CatalogCacheFile::hashName(const QString &)
{
    return {};
}

bool CatalogCacheFile::exists() const
{
    return false;
}

qint64 CatalogCacheFile::ageMs() const
{
    return 0;
}

std::optional<QByteArray> CatalogCacheFile::read() const
{
    return std::nullopt;
}

bool CatalogCacheFile::write(const QByteArray &) const
{
    return false;
}

} // namespace zelto
