#pragma once

#include "settings/preference_store.h"

#include <QSettings>

namespace zelto {

// The production preference store: an INI file, written through to disk on every change.
class IniPreferenceStore final : public PreferenceStore
{
public:
    explicit IniPreferenceStore(const QString &filePath);

    // The store's file in the per-user application-support folder.
    static QString defaultPath();

    QStringList keys() const override;
    QCoro::Task<void> remove(QString key) override;

protected:
    std::optional<QString> readText(const QString &key) const override;
    QCoro::Task<void> writeText(QString key, QString text) override;

private:
    void syncOrThrow();

    QSettings m_settings;
};

} // namespace zelto
