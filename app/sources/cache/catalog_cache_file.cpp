#include "sources/cache/catalog_cache_file.h"

#include "support/clock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThreadPool>

namespace zelto {

namespace {

// One writer, so that the later answer of a file is also the one that stays.
QThreadPool &backgroundWriter()
{
    static QThreadPool writer;
    writer.setMaxThreadCount(1);
    return writer;
}

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A digest, not the text itself: the text may hold a playlist address with a password.
QByteArray stampOf(const QString &text)
{
    return "zelto-cache " + QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex() + '\n';
}

QString findFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (base.isEmpty())
        return {};
    const QString folder = base + QStringLiteral("/catalog");
    return QDir().mkpath(folder) ? folder : QString();
}

} // namespace

CatalogCacheFile::CatalogCacheFile(QString path, QByteArray stamp) : m_path(std::move(path)), m_stamp(std::move(stamp))
{}

QString CatalogCacheFile::folder()
{
    static const QString folder = findFolder();
    return folder;
}

// 32-bit FNV-1a over the UTF-8 text.
QString CatalogCacheFile::hashName(const QString &text)
{
    quint32 hash = 2166136261u;
    for (const char byte : text.toUtf8()) {
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    return QString::number(hash, 16);
}

std::optional<CatalogCacheFile> CatalogCacheFile::forText(const QString &text)
{
    const QString dir = folder();
    if (dir.isEmpty())
        return std::nullopt;
    return CatalogCacheFile(dir + u'/' + hashName(text) + QStringLiteral(".json"), stampOf(text));
}

bool CatalogCacheFile::exists() const
{
    return QFileInfo::exists(m_path);
}

qint64 CatalogCacheFile::ageMs() const
{
    return nowMs() - modifiedMs();
}

qint64 CatalogCacheFile::modifiedMs() const
{
    return QFileInfo(m_path).lastModified().toMSecsSinceEpoch();
}

std::optional<QByteArray> CatalogCacheFile::read() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly) || file.readLine(m_stamp.size() + 1) != m_stamp)
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool CatalogCacheFile::write(const QByteArray &bytes) const
{
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(ownerOnly))
        return false;
    file.write(m_stamp);
    file.write(bytes);
    return file.commit();
}

void CatalogCacheFile::writeInBackground(const QByteArray &bytes) const
{
    backgroundWriter().start([file = *this, bytes] { file.write(bytes); });
}

void CatalogCacheFile::finishBackgroundWrites()
{
    backgroundWriter().waitForDone();
}

} // namespace zelto
