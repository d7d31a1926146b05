#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include <qcorotask.h>

namespace zelto {

class PreferenceStore;

// The per-profile data map's records in the preference store: the local copies of the map and
// the records of unsent keys. A put keeps the object as it is (a JSON object is shared, not
// copied); once per turn of the event loop, however many keys changed in it, a worker turns the
// records into text, which then goes to the store. Reads see every put at once.
class DataRecords : public QObject
{
    Q_OBJECT

public:
    explicit DataRecords(QObject *parent = nullptr);
    ~DataRecords() override;

    // Where the records go; without a store they are dropped.
    void setStore(std::shared_ptr<PreferenceStore> store) { m_store = std::move(store); }

    void put(const QString &key, const QJsonObject &record);
    void remove(const QString &key);
    // The record last put, else the stored one (an object, empty when its text is none); none
    // when there is no record.
    std::optional<QJsonObject> get(const QString &key) const;
    // Hands what waits to the store now and completes when the store has it on disk.
    QCoro::Task<void> flush();

private:
    // A record not yet in the store (none: removed), numbered so that a text made from it is
    // handed over only while no newer put replaced it.
    struct Pending {
        std::optional<QJsonObject> record;
        quint64 serial = 0;
    };

    void change(const QString &key, std::optional<QJsonObject> record);
    QCoro::Task<void> writeInBackground();
    void hand(const QString &key, const std::optional<QByteArray> &text);
    void writeAllNow();

    std::shared_ptr<PreferenceStore> m_store;
    QHash<QString, Pending> m_pending;
    quint64 m_serial = 0;
    bool m_writing = false;
};

} // namespace zelto
