#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace zelto {

// One file of the catalogue cache folder, kept for a key of an owner (the line whose source
// asked, see Catalog::cacheOwner). The file is named after a 32-bit hash of the owner and key and
// records a digest of each, so a file found for another text is a miss and an owner's files can
// be found again to remove them. Files are written atomically and readable by their user only.
class CatalogCacheFile
{
public:
    // The file for a key of an owner, or none when no cache folder can be had.
    static std::optional<CatalogCacheFile> forKey(const QString &owner, const QString &key);
    // The application-support folder followed by "/catalog", found and created once per process;
    // "" when that fails.
    static QString folder();
    // Lower-case hexadecimal 32-bit hash, stable across runs.
    static QString hashName(const QString &text);

    QString path() const { return m_path; }
    bool exists() const;
    // Now minus the last modification, in ms (process clock).
    qint64 ageMs() const;
    // The stored bytes; none when the file is missing, unreadable or kept for another text.
    std::optional<QByteArray> read() const;
    // The stored bytes and the last modification (ms since the epoch, file system clock) of the
    // one file they came from: a write that replaces the file while it is read cannot pair them
    // with its own time, nor with the 0 of a file not yet there. None as read() gives none; safe
    // on any thread.
    struct Stored {
        QByteArray bytes;
        qint64 modifiedMs = 0;
    };
    std::optional<Stored> readWithTime() const;
    // False, and nothing written, when its owner's files were removed since this file was taken.
    bool write(const QByteArray &bytes) const;
    // Writes in a background worker, after the writes asked for before; nobody waits for it, and
    // a failed write only costs a later download.
    void writeInBackground(const QByteArray &bytes) const;
    // Blocks until the background writes (and removals) asked for so far are done.
    static void finishBackgroundWrites();

    // Remove every file of an owner, or every file, in the background after the writes asked for
    // before; a file taken before its removal writes nothing afterwards. Nobody waits for them.
    static void removeOwnedBy(const QString &owner);
    static void removeAll();

private:
    CatalogCacheFile(QString path, QByteArray stamp, QByteArray owner);

    QString m_path;
    QByteArray m_stamp;         // first line of the file
    QByteArray m_owner;         // digest of the owner, as the stamp holds it
    quint64 m_removalsSeen = 0; // removals of the owner's files when the file was taken
};

} // namespace zelto
