/*
 * Builds each network access manager that the QML engine requests for loading. Each one gets its
 * own disk cache in the factory's folder, capped at cacheBytes, and a transfer timeout of
 * transferTimeoutMs. Its redirect policy refuses redirects from https to http.
 */
#include "ui/net_image/net_image_factory.h"

#include "ui/net_image/net_image_network.h"

#include <QDir>
#include <QNetworkDiskCache>
#include <QQmlEngine>
#include <QStandardPaths>
#include <utility>

namespace zelto {

NetImageFactory::NetImageFactory(QString cacheDir) : m_cacheDir(std::move(cacheDir)) {}

QNetworkAccessManager *NetImageFactory::create(QObject *parent)
{
    auto *network = new NetImageNetwork(parent);
    // The cache is a child of the manager and is deleted with it.
    auto *cache = new QNetworkDiskCache(network);
    cache->setCacheDirectory(m_cacheDir);
    cache->setMaximumCacheSize(cacheBytes);
    network->setCache(cache);
    network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    network->setTransferTimeout(transferTimeoutMs);
    return network;
}

void NetImageFactory::install(QQmlEngine *engine, const QString &cacheDir)
{
    // The engine keeps only a pointer; the factory goes once the engine is gone.
    auto *factory = new NetImageFactory(cacheDir);
    engine->setNetworkAccessManagerFactory(factory);
    // The lambda owns the factory's deletion, which runs when the engine emits destroyed.
    QObject::connect(engine, &QObject::destroyed, [factory] { delete factory; });
}

QString NetImageFactory::defaultCacheDir()
{
    // Only builds the path inside AppDataLocation; no folder is created here.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("images"));
}

} // namespace zelto
