#pragma once

#include <QQmlNetworkAccessManagerFactory>
#include <QString>

class QQmlEngine;

namespace zelto {

// The network of the QML engine's image loading: every picture is kept in a disk cache and
// read from it while it is there.
class NetImageFactory : public QQmlNetworkAccessManagerFactory
{
public:
    static constexpr qint64 cacheBytes = 200 * 1024 * 1024;
    static constexpr int transferTimeoutMs = 20000;

    explicit NetImageFactory(QString cacheDir);

    QNetworkAccessManager *create(QObject *parent) override;

    // Puts a factory on engine that caches in cacheDir, for the engine's lifetime.
    static void install(QQmlEngine *engine, const QString &cacheDir);
    // The folder of the image cache in the per-user application-support folder.
    static QString defaultCacheDir();

private:
    QString m_cacheDir;
};

} // namespace zelto
