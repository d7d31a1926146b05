#pragma once

#include <QQmlNetworkAccessManagerFactory>
#include <QString>

namespace zelto {

// Gives every network access manager of the QML engine (pictures above all) one disk cache in
// the per-user application-support folder. create() runs on the engine's loader threads.
class ImageCacheFactory : public QQmlNetworkAccessManagerFactory
{
public:
    explicit ImageCacheFactory(QString directory);

    QNetworkAccessManager *create(QObject *parent) override;

private:
    const QString m_directory;
};

} // namespace zelto
