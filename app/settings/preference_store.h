#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include <qcorotask.h>

namespace zelto {

// The key-value preferences of this installation. Every value is kept as text, so a store read
// back from disk answers exactly like the one that wrote it. Reads answer at once and see every
// write at once; a write's task completes when the write is on disk, and a failed write throws
// std::runtime_error from the task.
class PreferenceStore
{
public:
    virtual ~PreferenceStore() = default;

    // The process-wide store: the one put in place, else the INI file in the app-data folder.
    static std::shared_ptr<PreferenceStore> shared();
    static void setShared(std::shared_ptr<PreferenceStore> store);

    // Nothing when the key is absent or its text is no value of the asked type.
    std::optional<bool> getBool(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;
    std::optional<double> getDouble(const QString &key) const;
    std::optional<QString> getString(const QString &key) const;
    std::optional<QStringList> getStringList(const QString &key) const;
    bool containsKey(const QString &key) const;
    virtual QStringList keys() const = 0;

    QCoro::Task<void> setBool(QString key, bool value);
    QCoro::Task<void> setInt(QString key, qint64 value);
    QCoro::Task<void> setDouble(QString key, double value);
    QCoro::Task<void> setString(QString key, QString value);
    QCoro::Task<void> setStringList(QString key, QStringList value);
    virtual QCoro::Task<void> remove(QString key) = 0;
    // Completes when every write asked for so far is on disk (or has failed, which its own task
    // reported); never fails.
    virtual QCoro::Task<void> flush();

protected:
    virtual std::optional<QString> readText(const QString &key) const = 0;
    virtual QCoro::Task<void> writeText(QString key, QString text) = 0;
};

} // namespace zelto
