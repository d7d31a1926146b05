#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <stdexcept>

namespace zelto {

// A stream that holds one of the line's slots.
struct BusyStream {
    QString profile;
    QString device;
    QString title;

    bool operator==(const BusyStream &) const = default;
};

// A stream-slot claim or heartbeat refused because every slot is taken.
class ScreenBusy : public std::runtime_error
{
public:
    ScreenBusy(QList<BusyStream> busy, qint64 screens);
    // From a refusal {"ok": false, "busy": [...], "screens": n}.
    static ScreenBusy fromJson(const QJsonObject &reply);

    QList<BusyStream> busy;
    qint64 screens; // the streams the line allows at once
};

} // namespace zelto
