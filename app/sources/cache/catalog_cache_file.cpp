#include "sources/cache/catalog_cache_file.h"

#include "support/clock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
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
const QByteArray stampWord = "zelto-cache ";

// Digests, not the texts themselves: they may hold a playlist address with a password.
QByteArray digestOf(const QString &text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex();
}

// "zelto-cache <digest of the owner and key> <digest of the owner>"
QByteArray stampOf(const QString &text, const QByteArray &owner)
{
    return stampWord + digestOf(text) + ' ' + owner + '\n';
}

// How often the files of each owner, and all files, were removed in this run.
struct Removals {
    QMutex mutex;
    QHash<QByteArray, quint64> ofOwner;
    quint64 ofAll = 0;

    quint64 of(const QByteArray &owner)
    {
        QMutexLocker lock(&mutex);
        return ofAll + ofOwner.value(owner);
    }
};

Removals &removals()
{
    static Removals all;
    return all;
}

// The owner digest a file's first line records, "" for a file without one.
QByteArray ownerOfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> stamp = file.readLine(256).trimmed().split(' ');
    return stamp.size() == 3 && stamp.first() + ' ' == stampWord ? stamp.last() : QByteArray();
}

QStringList filesIn(const QString &folder)
{
    QStringList paths;
    if (folder.isEmpty())
        return paths; // no cache folder, and surely not the working one
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.json")}, QDir::Files))
        paths.append(dir.filePath(name));
    return paths;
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

CatalogCacheFile::CatalogCacheFile(QString path, QByteArray stamp, QByteArray owner)
    : m_path(std::move(path)), m_stamp(std::move(stamp)), m_owner(std::move(owner)),
      m_removalsSeen(removals().of(m_owner))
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

std::optional<CatalogCacheFile> CatalogCacheFile::forKey(const QString &owner, const QString &key)
{
    const QString dir = folder();
    if (dir.isEmpty())
        return std::nullopt;
    const QString text = owner + key;
    const QByteArray ownerDigest = digestOf(owner);
    return CatalogCacheFile(dir + u'/' + hashName(text) + QStringLiteral(".json"), stampOf(text, ownerDigest),
                            ownerDigest);
}

bool CatalogCacheFile::exists() const
{
    return QFileInfo::exists(m_path);
}

qint64 CatalogCacheFile::ageMs() const
{
    return nowMs() - QFileInfo(m_path).lastModified().toMSecsSinceEpoch();
}

std::optional<QByteArray> CatalogCacheFile::read() const
{
    std::optional<Stored> stored = readWithTime();
    if (!stored)
        return std::nullopt;
    return std::move(stored->bytes);
}

std::optional<CatalogCacheFile::Stored> CatalogCacheFile::readWithTime() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly) || file.readLine(m_stamp.size() + 1) != m_stamp)
        return std::nullopt;
    // Asked of the open file, not of its path, which a write may have given another file since.
    const qint64 modifiedMs = file.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch();
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return Stored{std::move(bytes), modifiedMs};
}

bool CatalogCacheFile::write(const QByteArray &bytes) const
{
    // An answer that comes after its line went must not bring the line's credentials back.
    if (removals().of(m_owner) != m_removalsSeen)
        return false;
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

void CatalogCacheFile::removeOwnedBy(const QString &owner)
{
    const QByteArray digest = digestOf(owner);
    {
        QMutexLocker lock(&removals().mutex);
        ++removals().ofOwner[digest];
    }
    backgroundWriter().start([dir = folder(), digest] {
        for (const QString &path : filesIn(dir))
            if (ownerOfFile(path) == digest)
                QFile::remove(path);
    });
}

void CatalogCacheFile::removeAll()
{
    {
        QMutexLocker lock(&removals().mutex);
        ++removals().ofAll;
    }
    backgroundWriter().start([dir = folder()] {
        for (const QString &path : filesIn(dir))
            QFile::remove(path);
    });
}

} // namespace zelto
