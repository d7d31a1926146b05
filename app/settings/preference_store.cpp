/*
 * Holds the process-wide preference store and the typed layer over the text that concrete stores
 * keep. Each getter parses readText's answer and gives none for a missing key or for text of
 * another type. Each setter formats its value as text for writeText. shared creates the INI store
 * on first use unless setShared put one in place first.
 */
#include "settings/preference_store.h"

#include "settings/ini_preference_store.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

namespace zelto {

namespace {

std::shared_ptr<PreferenceStore> &sharedStore()
{
    static std::shared_ptr<PreferenceStore> store;
    return store;
}

} // namespace

std::shared_ptr<PreferenceStore> PreferenceStore::shared()
{
    auto &store = sharedStore();
    if (!store) {
        // The post routine drops only this reference; any other holder keeps the store alive.
        store = std::make_shared<IniPreferenceStore>(IniPreferenceStore::defaultPath());
        // The store writes what it has not saved yet as it goes. That must happen while the
        // application still stands: once it has gone QSettings has nothing to write with.
        qAddPostRoutine([] { sharedStore().reset(); });
    }
    return store;
}

void PreferenceStore::setShared(std::shared_ptr<PreferenceStore> store)
{
    // A replaced store goes once nothing else holds it. Passing null makes the next shared()
    // create a fresh INI store.
    sharedStore() = std::move(store);
}

std::optional<bool> PreferenceStore::getBool(const QString &key) const
{
    const auto text = readText(key);
    // Only the exact lowercase texts match: "True" or "1" give none.
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return std::nullopt;
}

std::optional<qint64> PreferenceStore::getInt(const QString &key) const
{
    const auto text = readText(key);
    bool ok = false;
    // Text that is not a whole base-10 number, such as "12abc" or "", leaves ok false and gives
    // none.
    const qint64 value = text ? text->toLongLong(&ok) : 0;
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<double> PreferenceStore::getDouble(const QString &key) const
{
    const auto text = readText(key);
    bool ok = false;
    const double value = text ? text->toDouble(&ok) : 0.0;
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<QString> PreferenceStore::getString(const QString &key) const
{
    return readText(key);
}

std::optional<QStringList> PreferenceStore::getStringList(const QString &key) const
{
    const auto text = readText(key);
    // A missing key gives a null document, which is not an array.
    const QJsonDocument document = text ? QJsonDocument::fromJson(text->toUtf8()) : QJsonDocument();
    if (!document.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue &entry : document.array()) {
        // One non-string entry voids the whole list: ["a",1] gives none, not ["a"].
        if (!entry.isString())
            return std::nullopt;
        list.append(entry.toString());
    }
    return list;
}

// This suits stores whose writes finish inside their own tasks.
QCoro::Task<void> PreferenceStore::flush()
{
    co_return;
}

bool PreferenceStore::containsKey(const QString &key) const
{
    return readText(key).has_value();
}

QCoro::Task<void> PreferenceStore::setBool(QString key, bool value)
{
    return writeText(std::move(key), value ? QStringLiteral("true") : QStringLiteral("false"));
}

QCoro::Task<void> PreferenceStore::setInt(QString key, qint64 value)
{
    return writeText(std::move(key), QString::number(value));
}

QCoro::Task<void> PreferenceStore::setDouble(QString key, double value)
{
    // This is the shortest text that reads back as the same double: 0.1 is stored as "0.1".
    return writeText(std::move(key), QString::number(value, 'g', QLocale::FloatingPointShortest));
}

QCoro::Task<void> PreferenceStore::setString(QString key, QString value)
{
    return writeText(std::move(key), std::move(value));
}

QCoro::Task<void> PreferenceStore::setStringList(QString key, QStringList value)
{
    const QByteArray json = QJsonDocument(QJsonArray::fromStringList(value)).toJson(QJsonDocument::Compact);
    return writeText(std::move(key), QString::fromUtf8(json));
}

} // namespace zelto
