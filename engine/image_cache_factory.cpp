/*
 * Hands the QML engine network managers that each carry their own disk cache object, all pointed
 * at the one directory given at construction; the cache is the manager's child and goes with it.
 */
#include "engine/image_cache_factory.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>

namespace zelto {

ImageCacheFactory::ImageCacheFactory(QString directory) : m_directory(std::move(directory)) {}

QNetworkAccessManager *ImageCacheFactory::create(QObject *parent)
{
    auto *manager = new QNetworkAccessManager(parent);
    auto *cache = new QNetworkDiskCache(manager);
    cache->setCacheDirectory(m_directory);
    manager->setCache(cache);
    return manager;
}

} // namespace zelto
