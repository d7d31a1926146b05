/*
 * Declares the signed-in user's record, with its id, user name and e-mail, read from JSON.
 */
#pragma once

#include <QJsonObject>
#include <QString>

namespace zelto {

// The signed-in user.
struct UserInfo {
    qint64 id = 0;
    QString username;
    QString email;

    static UserInfo fromJson(const QJsonObject &object);
    bool operator==(const UserInfo &) const = default;
};

} // namespace zelto
