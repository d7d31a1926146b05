#pragma once

#include <QJsonObject>
#include <QString>

namespace zelto {

// Server, user name and password of an Xtream Codes panel; all empty for M3U and MAG lines.
struct Xtream {
    QString server; // without trailing "/"
    QString username;
    QString password;

    bool valid() const { return !server.isEmpty() && !username.isEmpty(); }

    static Xtream fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const Xtream &) const = default;
};

} // namespace zelto
