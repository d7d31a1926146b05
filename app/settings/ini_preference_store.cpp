#include "settings/ini_preference_store.h"

#include <QSettings>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>
#include <stdexcept>
#include <utility>

#include <qcorofuture.h>

namespace zelto {

// What the background writer needs; it outlives the store while a save is under way.
struct IniPreferenceStore::Saving {
    QString filePath;
    Changes unsaved;
    // The save that takes the unsaved changes, and the last one started.
    std::optional<SharedTask<void>> next;
    std::optional<SharedTask<void>> last;
    // One writer thread: saves reach the file in the order they were made.
    QThreadPool writer;
};

IniPreferenceStore::IniPreferenceStore(const QString &filePath) : m_saving(std::make_shared<Saving>())
{
    m_saving->filePath = filePath;
    m_saving->writer.setMaxThreadCount(1);
    const QSettings settings(filePath, QSettings::IniFormat);
    for (const QString &key : settings.allKeys()) {
        const QVariant stored = settings.value(key);
        if (stored.typeId() == QMetaType::QString)
            m_texts.insert(key, stored.toString());
    }
}

IniPreferenceStore::~IniPreferenceStore()
{
    m_saving->writer.waitForDone();
    if (!m_saving->unsaved.isEmpty())
        write(m_saving->filePath, std::exchange(m_saving->unsaved, {}));
}

QString IniPreferenceStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/preferences.ini");
}

QStringList IniPreferenceStore::keys() const
{
    return m_texts.keys();
}

QCoro::Task<void> IniPreferenceStore::remove(QString key)
{
    return change(std::move(key), std::nullopt);
}

QCoro::Task<void> IniPreferenceStore::flush()
{
    if (!m_saving->last || m_saving->last->isDone())
        co_return;
    SharedTask<void> last = *m_saving->last;
    try {
        co_await last.get();
    } catch (const std::exception &) {
        // The writes of that save have heard of it.
    }
}

std::optional<QString> IniPreferenceStore::readText(const QString &key) const
{
    const auto found = m_texts.constFind(key);
    if (found == m_texts.constEnd())
        return std::nullopt;
    return *found;
}

QCoro::Task<void> IniPreferenceStore::writeText(QString key, QString text)
{
    return change(std::move(key), std::move(text));
}

QCoro::Task<void> IniPreferenceStore::change(QString key, std::optional<QString> text)
{
    if (text)
        m_texts.insert(key, *text);
    else
        m_texts.remove(key);
    m_saving->unsaved.insert(key, text);
    if (!m_saving->next) {
        m_saving->next.emplace(save(m_saving));
        m_saving->last = m_saving->next;
    }
    SharedTask<void> next = *m_saving->next;
    co_await next.get();
}

// Waits for the other writes of this turn, then hands them to the writer as one save.
QCoro::Task<void> IniPreferenceStore::save(std::shared_ptr<Saving> saving)
{
    co_await nextTurn();
    saving->next.reset();
    Changes changes = std::exchange(saving->unsaved, {});
    if (changes.isEmpty())
        co_return; // the store went and wrote them itself
    QFuture<bool> writing = QtConcurrent::run(&saving->writer, &IniPreferenceStore::write, saving->filePath, changes);
    if (co_await writing)
        co_return;
    // Memory keeps the values; the next save tries them again unless newer ones replaced them.
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it) {
        if (!saving->unsaved.contains(it.key()))
            saving->unsaved.insert(it.key(), it.value());
    }
    throw std::runtime_error("the preferences could not be saved");
}

bool IniPreferenceStore::write(const QString &filePath, const Changes &changes)
{
    QSettings settings(filePath, QSettings::IniFormat);
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it) {
        if (it.value())
            settings.setValue(it.key(), *it.value());
        else
            settings.remove(it.key());
    }
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace zelto
