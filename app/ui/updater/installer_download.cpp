#include "ui/updater/installer_download.h"

#include "support/app_version.h"
#include "support/http_transport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

#include <qcorofuture.h>

namespace zelto {

namespace {

constexpr int silenceBoundMs = 30 * 1000;
// An error page is read into memory, never a download.
constexpr qint64 errorPageBytes = 1024 * 1024;

qint64 statedLength(const HttpResponse &head)
{
    bool ok = false;
    const qint64 length = head.header("Content-Length").toLongLong(&ok);
    return ok && length > 0 ? length : 0;
}

// The most an installer may take: the smaller of the release's size and the reply's length
// where known, 0 when neither is.
qint64 sizeBound(qint64 releaseSize, qint64 replyLength)
{
    if (releaseSize > 0 && replyLength > 0)
        return std::min(releaseSize, replyLength);
    return std::max<qint64>(std::max<qint64>(releaseSize, replyLength), 0);
}

HttpRequest installerRequest(const AppRelease &release)
{
    HttpRequest request;
    request.url = QUrl(release.url);
    request.headers = {{"User-Agent", appUserAgent}};
    request.timeoutMs = 0;
    request.idleTimeoutMs = silenceBoundMs;
    request.maxBodyBytes = errorPageBytes;
    // Mirrors of the installer are followed, never from https down to http.
    request.redirects = RedirectPolicy::sameScheme;
    return request;
}

QString sha256Of(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

QCoro::Task<InstallerDownload> downloadInstaller(AppRelease release, QString path, std::function<void(double)> progress)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        co_return InstallerDownload::failed;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 received = 0;
    qint64 total = -1;
    qint64 bound = 0;
    bool oversized = false;
    HttpRequest request = installerRequest(release);
    request.bodySink = [&](const HttpResponse &head, const QByteArray &piece) {
        if (total < 0) {
            total = statedLength(head) > 0 ? statedLength(head) : release.size;
            bound = sizeBound(release.size, statedLength(head));
        }
        received += piece.size();
        // A mirror that keeps sending would fill the disk before the digest could refuse it.
        oversized = bound > 0 && received > bound;
        if (oversized || file.write(piece) != piece.size())
            return false;
        hash.addData(piece);
        if (total > 0)
            progress(qBound(0.0, double(received) / double(total), 1.0));
        return true;
    };
    try {
        const HttpResponse response = co_await HttpTransport::shared().send(std::move(request));
        if (response.status != 200)
            co_return InstallerDownload::failed;
    } catch (const HttpError &) {
        if (!oversized)
            co_return InstallerDownload::failed;
    }
    if (oversized || QString::fromLatin1(hash.result().toHex()) != release.sha256) {
        file.cancelWriting();
        QFile::remove(path);
        co_return InstallerDownload::damaged;
    }
    co_return file.commit() ? InstallerDownload::verified : InstallerDownload::failed;
}

QCoro::Task<QString> sha256OfFile(QString path)
{
    // Named, not a temporary in the await: g++ 12 destroys such temporaries twice.
    QFuture<QString> work = QtConcurrent::run(sha256Of, path);
    const QString digest = co_await work;
    co_return digest;
}

} // namespace zelto
