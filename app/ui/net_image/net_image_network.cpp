#include "ui/net_image/net_image_network.h"

#include "ui/net_image/net_image_reply.h"

#include <QNetworkRequest>

namespace zelto {

QNetworkReply *NetImageNetwork::createRequest(Operation operation, const QNetworkRequest &request,
                                              QIODevice *outgoingData)
{
    QNetworkRequest cached(request);
    cached.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    return new NetImageReply(QNetworkAccessManager::createRequest(operation, cached, outgoingData), this);
}

} // namespace zelto
