#pragma once

#include <QNetworkReply>
#include <QPointer>

namespace zelto {

class NetImageNetwork;

// A picture's reply as the image loader sees it, over the network's own reply. The loader closes
// the reply of a picture that went away (scrolled past, replaced); Qt's own reply, closed then,
// reports a second failure when its first has come in but its end has not, and drops the
// request when it still waits for its host's address. This reply ends at once for the loader and
// leaves the network's reply to its network (NetImageNetwork::letGo), which ends it where that
// is safe.
class NetImageReply : public QNetworkReply
{
    Q_OBJECT
public:
    // Takes over network, which stays a child of its manager, the owner.
    NetImageReply(QNetworkReply *network, NetImageNetwork *owner);
    ~NetImageReply() override;

    void abort() override;
    void close() override;
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;

private:
    void takeMetaData();
    void networkFinished();
    void end();
    void letGo();

    NetImageNetwork *m_owner;
    QPointer<QNetworkReply> m_network;
};

} // namespace zelto
