#pragma once

#include <QHash>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QSet>

namespace zelto {

// The QML image loader's network: a cached picture is used without asking the server again,
// since picture addresses of the catalogue change rather than their content, and the loader gets
// each reply as a NetImageReply, which it may close at any moment.
class NetImageNetwork : public QNetworkAccessManager
{
    Q_OBJECT

public:
    using QNetworkAccessManager::QNetworkAccessManager;
    ~NetImageNetwork() override;

    // Ends a reply of this network whose picture went away, where Qt lets it be ended: aborted
    // once its host's address has been found, unless a failure of its own is on its way; else
    // left to end by itself or aborted as soon as the address is found.
    void letGo(QNetworkReply *reply);

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                 QIODevice *outgoingData = nullptr) override;

private:
    void reached(const QString &origin);
    void forget(const QString &origin, QNetworkReply *reply);

    // Origins ("scheme://host:port") one of whose requests was sent: their address is known.
    QSet<QString> m_reached;
    // Replies let go while the address of their origin was still looked up.
    QHash<QString, QList<QPointer<QNetworkReply>>> m_waiting;
};

} // namespace zelto
