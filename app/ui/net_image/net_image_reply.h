#pragma once

#include <QNetworkReply>
#include <QPointer>

namespace zelto {

// A picture's reply as the image loader sees it, over the network's own reply. The loader closes
// the reply of a picture that went away (scrolled past, replaced); Qt's own reply, closed then,
// reports a second failure when its first has come in but its end has not, and drops the
// request when it still waits for its host's address. This reply ends at once for the loader and
// lets the network's reply end where that is safe: aborted once its answer has begun, else left
// to end by itself (its host is not found, it fails or the network's silence bound ends it).
class NetImageReply : public QNetworkReply
{
    Q_OBJECT
public:
    // Takes over network, which stays a child of its manager.
    NetImageReply(QNetworkReply *network, QObject *parent);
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

    QPointer<QNetworkReply> m_network;
};

} // namespace zelto
