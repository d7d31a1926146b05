#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace zelto {

// One file of the catalogue cache folder. The file is named after a 32-bit hash of the text it
// is kept for and records a digest of that text, so a file found for another text is a miss.
// Files are written atomically and readable by their owner only.
class CatalogCacheFile
{
public:
    // The file for a text, or none when no cache folder can be had.
    static std::optional<CatalogCacheFile> forText(const QString &text);
    // The application-support folder followed by "/catalog", found and created once per process;
    // "" when that fails.
    static QString folder();
    // Lower-case hexadecimal 32-bit hash, stable across runs.
    static QString hashName(const QString &text);

    QString path() const { return m_path; }
    bool exists() const;
    // Now minus the last modification, in ms (process clock).
    qint64 ageMs() const;
    // The last modification in ms since the epoch (file system clock); safe on any thread.
    qint64 modifiedMs() const;
    // The stored bytes; none when the file is missing, unreadable or kept for another text.
    std::optional<QByteArray> read() const;
    bool write(const QByteArray &bytes) const;
    // Writes in a background worker, after the writes asked for before; nobody waits for it, and
    // a failed write only costs a later download.
    void writeInBackground(const QByteArray &bytes) const;
    // Blocks until the background writes asked for so far are on disk.
    static void finishBackgroundWrites();

private:
    CatalogCacheFile(QString path, QByteArray stamp);

    QString m_path;
    QByteArray m_stamp; // first line of the file
};

} // namespace zelto
