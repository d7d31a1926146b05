/*
 * Wraps a manager's reply for the image loader: its signals are forwarded, its metadata is copied
 * on each change and at its end, and reads pass straight to it. Closing an unfinished wrapper, or
 * destroying the wrapper, detaches the inner reply and hands it once to the owner's letGo; close
 * then ends the wrapper with a cancel error.
 */
#include "ui/net_image/net_image_reply.h"

#include "ui/net_image/net_image_network.h"

namespace zelto {

NetImageReply::NetImageReply(QNetworkReply *network, NetImageNetwork *owner)
    : QNetworkReply(owner), m_owner(owner), m_network(network)
{
    setRequest(network->request());
    setUrl(network->url());
    setOperation(network->operation());
    // Unbuffered, as readData hands over the inner reply's bytes directly and this device keeps no
    // copy of its own.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    connect(network, &QNetworkReply::metaDataChanged, this, [this] {
        takeMetaData();
        emit metaDataChanged();
    });
    connect(network, &QIODevice::readyRead, this, &QIODevice::readyRead);
    connect(network, &QNetworkReply::downloadProgress, this, &QNetworkReply::downloadProgress);
    connect(network, &QNetworkReply::finished, this, &NetImageReply::networkFinished);
}

NetImageReply::~NetImageReply()
{
    letGo();
}

void NetImageReply::takeMetaData()
{
    // Copies every standard attribute the inner reply has set, from 0 up to but not including
    // User; attributes it has not set keep their earlier values here.
    for (int attribute = 0; attribute < QNetworkRequest::User; ++attribute) {
        const auto code = QNetworkRequest::Attribute(attribute);
        const QVariant value = m_network->attribute(code);
        if (value.isValid())
            setAttribute(code, value);
    }
    for (const auto &[name, value] : m_network->rawHeaderPairs())
        setRawHeader(name, value);
    setUrl(m_network->url());
}

void NetImageReply::networkFinished()
{
    takeMetaData();
    if (m_network->error() != NoError)
        setError(m_network->error(), m_network->errorString());
    end();
}

void NetImageReply::abort()
{
    close();
}

void NetImageReply::close()
{
    // A second close, or one after the natural end, does nothing, so finished is emitted only
    // once.
    if (isFinished())
        return;
    letGo();
    QNetworkReply::close();
    setError(OperationCanceledError, tr("Operation canceled"));
    end();
}

void NetImageReply::end()
{
    // Finished before it tells: a listener that closes the reply on its failure finds it ended.
    setFinished(true);
    // Guards the emit of finished, since a listener to errorOccurred may delete this reply.
    QPointer<NetImageReply> self(this);
    if (error() != NoError)
        emit errorOccurred(error());
    if (self)
        emit finished();
}

void NetImageReply::letGo()
{
    QNetworkReply *network = m_network;
    m_network = nullptr;
    if (!network)
        return;
    disconnect(network, nullptr, this, nullptr);
    m_owner->letGo(network);
}

qint64 NetImageReply::bytesAvailable() const
{
    return QNetworkReply::bytesAvailable() + (m_network ? m_network->bytesAvailable() : 0);
}

qint64 NetImageReply::readData(char *data, qint64 maxSize)
{
    if (!m_network)
        return -1;
    const qint64 read = m_network->read(data, maxSize);
    // Zero bytes from a finished inner reply becomes -1, the end of the stream; zero from an
    // unfinished one only means no more has come yet.
    return read == 0 && m_network->isFinished() ? -1 : read;
}

} // namespace zelto
