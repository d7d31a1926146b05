#pragma once

#include "settings/preference_store.h"
#include "support/async.h"

#include <QMap>
#include <QThreadPool>
#include <memory>

namespace zelto {

// The production preference store: an INI file. Reads answer from memory; a write changes
// memory at once and reaches the file on a background writer, together with the other writes
// of the same turn of the event loop, so the UI thread never waits for the disk. What has not
// reached the file when the store goes is written then.
class IniPreferenceStore final : public PreferenceStore
{
public:
    explicit IniPreferenceStore(const QString &filePath);
    ~IniPreferenceStore() override;

    // The store's file in the per-user application-support folder.
    static QString defaultPath();

    QStringList keys() const override;
    QCoro::Task<void> remove(QString key) override;
    QCoro::Task<void> flush() override;

protected:
    std::optional<QString> readText(const QString &key) const override;
    QCoro::Task<void> writeText(QString key, QString text) override;

private:
    // Texts by key; none for a removed key.
    using Changes = QMap<QString, std::optional<QString>>;
    struct Saving;

    QCoro::Task<void> change(QString key, std::optional<QString> text);
    static QCoro::Task<void> save(std::shared_ptr<Saving> saving);
    static bool write(const QString &filePath, const Changes &changes);

    QMap<QString, QString> m_texts;
    std::shared_ptr<Saving> m_saving;
};

} // namespace zelto
