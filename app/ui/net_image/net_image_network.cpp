#include "ui/net_image/net_image_network.h"

#include "ui/net_image/net_image_reply.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace zelto {

namespace {

// A playlist may name a picture host per entry: forgetting them only makes a few replies wait.
constexpr qsizetype reachedOriginsKept = 512;

QString originOf(const QNetworkReply &reply)
{
    const QUrl url = reply.request().url();
    return url.scheme() + QStringLiteral("://") + url.host() + u':' +
           QString::number(url.port(url.scheme() == QLatin1String("https") ? 443 : 80));
}

// Qt's reply closed after it took in a failure reports a second one; before that it may stop.
void abortIfRunning(QNetworkReply *reply)
{
    if (reply && !reply->isFinished() && reply->error() == QNetworkReply::NoError)
        reply->abort();
}

} // namespace

NetImageNetwork::~NetImageNetwork()
{
    // The replies go while the bookkeeping they use is still here.
    qDeleteAll(findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly));
}

QNetworkReply *NetImageNetwork::createRequest(Operation operation, const QNetworkRequest &request,
                                              QIODevice *outgoingData)
{
    QNetworkRequest cached(request);
    cached.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    QNetworkReply *network = QNetworkAccessManager::createRequest(operation, cached, outgoingData);
    // A request that connects or is sent went past the lookup of its host's address (one from
    // the disk cache does neither). Queued: Qt is in the middle of its own work when it tells.
    const QString origin = originOf(*network);
    const auto reach = [this, origin] { reached(origin); };
    connect(network, &QNetworkReply::socketStartedConnecting, this, reach, Qt::QueuedConnection);
    connect(network, &QNetworkReply::requestSent, this, reach, Qt::QueuedConnection);
    return new NetImageReply(network, this);
}

void NetImageNetwork::letGo(QNetworkReply *reply)
{
    if (reply->isFinished()) {
        reply->deleteLater();
        return;
    }
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    const QString origin = originOf(*reply);
    if (m_reached.contains(origin)) {
        abortIfRunning(reply);
        return;
    }
    // Closed while the address is looked up, Qt's reply drops the queued request when the host
    // is not found; it ends by itself then.
    m_waiting[origin].append(reply);
    connect(reply, &QNetworkReply::finished, this, [this, origin, reply] { forget(origin, reply); });
}

void NetImageNetwork::reached(const QString &origin)
{
    if (m_reached.size() >= reachedOriginsKept)
        m_reached.clear();
    m_reached.insert(origin);
    for (const QPointer<QNetworkReply> &waiting : m_waiting.take(origin))
        abortIfRunning(waiting);
}

void NetImageNetwork::forget(const QString &origin, QNetworkReply *reply)
{
    const auto found = m_waiting.find(origin);
    if (found == m_waiting.end())
        return;
    found->removeAll(reply);
    if (found->isEmpty())
        m_waiting.erase(found);
}

} // namespace zelto
