#pragma once

#include <QNetworkAccessManager>

namespace zelto {

// The QML image loader's network: a cached picture is used without asking the server again,
// since picture addresses of the catalogue change rather than their content, and the loader gets
// each reply as a NetImageReply, which it may close at any moment.
class NetImageNetwork : public QNetworkAccessManager
{
    Q_OBJECT

public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                 QIODevice *outgoingData = nullptr) override;
};

} // namespace zelto
