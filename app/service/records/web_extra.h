#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QStringList>

namespace zelto {

// The service's featured content for the entered profile.
struct WebExtra {
    QList<QJsonObject> hero;       // featured titles
    QList<QStringList> top;        // groups of channel keys of the most watched channels
    QHash<QString, QString> shots; // channel key to screenshot address
    bool adultOn = false;          // the service allows adult titles for this profile
    QString adultV;                // version of the service's adult title list

    static WebExtra fromJson(const QJsonObject &object);
    bool operator==(const WebExtra &) const = default;
};

} // namespace zelto
