#include "settings/ini_preference_store.h"

#include <QStandardPaths>
#include <stdexcept>

namespace zelto {

IniPreferenceStore::IniPreferenceStore(const QString &filePath) : m_settings(filePath, QSettings::IniFormat) {}

QString IniPreferenceStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/preferences.ini");
}

QStringList IniPreferenceStore::keys() const
{
    return m_settings.allKeys();
}

QCoro::Task<void> IniPreferenceStore::remove(QString key)
{
    m_settings.remove(key);
    syncOrThrow();
    co_return;
}

std::optional<QString> IniPreferenceStore::readText(const QString &key) const
{
    const QVariant stored = m_settings.value(key);
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    return stored.toString();
}

QCoro::Task<void> IniPreferenceStore::writeText(QString key, QString text)
{
    m_settings.setValue(key, text);
    syncOrThrow();
    co_return;
}

void IniPreferenceStore::syncOrThrow()
{
    m_settings.sync();
    if (m_settings.status() != QSettings::NoError)
        throw std::runtime_error("the preferences could not be saved");
}

} // namespace zelto
