/*
 * Buffers JSON records by key and writes them to the preference store in batches off the main
 * thread. put and remove record each change in a pending map with a rising serial, and the first
 * change starts a background writer. That writer turns each batch into compact JSON text on a
 * worker thread and then hands it to the store as a string, or as a removal. get reads the pending
 * map before the store, and flush and the destructor serialise whatever waits at once.
 */
#include "state/data_records.h"

#include "settings/preference_store.h"
#include "support/async.h"

#include <QJsonDocument>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

namespace zelto {

namespace {

// An absent record gives no text, which hand turns into a removal from the store.
std::optional<QByteArray> textOf(const std::optional<QJsonObject> &record)
{
    if (!record)
        return std::nullopt;
    return QJsonDocument(*record).toJson(QJsonDocument::Compact);
}

QList<std::optional<QByteArray>> textsOf(const QList<std::optional<QJsonObject>> &records)
{
    QList<std::optional<QByteArray>> texts;
    for (const std::optional<QJsonObject> &record : records)
        texts.append(textOf(record));
    return texts;
}

} // namespace

DataRecords::DataRecords(QObject *parent) : QObject(parent) {}

// Whatever waits goes to the store now; its own writer keeps it from there.
DataRecords::~DataRecords()
{
    writeAllNow();
}

void DataRecords::put(const QString &key, const QJsonObject &record)
{
    change(key, record);
}

void DataRecords::remove(const QString &key)
{
    change(key, std::nullopt);
}

std::optional<QJsonObject> DataRecords::get(const QString &key) const
{
    // A pending change wins, so a read sees a write not yet stored; a pending removal reads as
    // none.
    if (const auto pending = m_pending.constFind(key); pending != m_pending.cend())
        return pending->record;
    const std::optional<QString> text = m_store ? m_store->getString(key) : std::nullopt;
    if (!text)
        return std::nullopt;
    // Text that is not valid JSON reads as an empty object.
    return QJsonDocument::fromJson(text->toUtf8()).object();
}

QCoro::Task<void> DataRecords::flush()
{
    writeAllNow();
    // The store is held as a shared handle so it outlives the await.
    if (const std::shared_ptr<PreferenceStore> store = m_store)
        co_await store->flush();
}

void DataRecords::change(const QString &key, std::optional<QJsonObject> record)
{
    // The serial marks the newest change per key: put at 5, batch takes 5, put again at 6, and the
    // batch skips the key because 6 ≠ 5.
    m_pending.insert(key, {std::move(record), ++m_serial});
    if (!m_writing)
        fireAndForget(writeInBackground());
}

// One batch at a time, each with what waited at the end of a turn of the loop.
QCoro::Task<void> DataRecords::writeInBackground()
{
    // Guards every await, since the object may be destroyed meanwhile and its destructor then
    // writes the rest.
    QPointer<DataRecords> self(this);
    m_writing = true;
    co_await nextTurn();
    while (self && !m_pending.isEmpty()) {
        const QStringList keys = m_pending.keys();
        QList<std::optional<QJsonObject>> records;
        QList<quint64> serials;
        for (const QString &key : keys) {
            records.append(m_pending.value(key).record);
            serials.append(m_pending.value(key).serial);
        }
        QFuture<QList<std::optional<QByteArray>>> making = QtConcurrent::run(&textsOf, records);
        const QList<std::optional<QByteArray>> texts = co_await making;
        if (!self)
            co_return;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const auto pending = m_pending.constFind(keys[i]);
            if (pending != m_pending.cend() && pending->serial == serials[i]) {
                m_pending.remove(keys[i]);
                hand(keys[i], texts[i]);
            }
        }
    }
    if (self)
        m_writing = false;
}

void DataRecords::hand(const QString &key, const std::optional<QByteArray> &text)
{
    if (!m_store)
        return;
    if (text)
        fireAndForget(m_store->setString(key, QString::fromUtf8(*text)));
    else
        fireAndForget(m_store->remove(key));
}

void DataRecords::writeAllNow()
{
    // Emptying the map means a batch still in flight finds its keys gone and hands nothing twice.
    const QHash<QString, Pending> pending = std::exchange(m_pending, {});
    for (auto it = pending.constBegin(); it != pending.constEnd(); ++it)
        hand(it.key(), textOf(it->record));
}

} // namespace zelto
