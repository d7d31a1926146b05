/*
 * Decides what text may be passed to libmpv. It accepts a stream address whose scheme, read the
 * way libmpv reads it, is on a fixed list. It also accepts an absolute path or file URL that
 * resolves inside the app's bundled assets folder, which is returned as an encoded file URL.
 */
#include "playback/mpv/stream_url.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace zelto {

namespace {

// libmpv takes everything before the first "://" as the protocol and treats text without
// one as a local path.
QString schemeOf(const QString &text)
{
    const qsizetype end = text.indexOf(QLatin1String("://"));
    // end <= 0 covers both a missing separator (-1) and an empty scheme such as "://x".
    if (end <= 0)
        return {};
    const QString scheme = text.left(end);
    for (const QChar c : scheme) {
        // Only ASCII letters, digits, '+', '-' and '.' pass; any other character gives an empty
        // scheme, which matches nothing in the allowed list.
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'+' && c != u'-' && c != u'.')
            return {};
    }
    return scheme.toLower();
}

std::optional<QString> bundledFileUrl(const QString &text)
{
    const QString path = text.startsWith(QLatin1String("file://")) ? QUrl(text).toLocalFile() : text;
    if (!QDir::isAbsolutePath(path))
        return std::nullopt;
    // canonicalFilePath resolves ".." and symlinks and is empty for a missing file, so
    // "assets/../x" is judged by where it really lands; the appended '/' keeps a sibling folder
    // such as "assetsX" from matching.
    const QString file = QFileInfo(path).canonicalFilePath();
    const QString assets = QFileInfo(bundledAssetsDir()).canonicalFilePath();
    if (file.isEmpty() || assets.isEmpty() || !file.startsWith(assets + u'/'))
        return std::nullopt;
    return QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
}

} // namespace

bool isStreamUrl(const QString &text)
{
    static const QStringList allowed{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("udp"),
                                     QStringLiteral("rtp"),  QStringLiteral("rtsp"),  QStringLiteral("rtmp")};
    return allowed.contains(schemeOf(text));
}

QString bundledAssetsDir()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/data/assets");
}

std::optional<QString> mpvPlayableUrl(const QString &text)
{
    if (isStreamUrl(text))
        return text;
    return bundledFileUrl(text);
}

} // namespace zelto
