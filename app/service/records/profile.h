#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

namespace zelto {

// A viewer profile.
struct Profile {
    qint64 id = 0;
    QString name;
    QString avatar;    // picture address, may be empty
    QString avatarKey; // key of the chosen picture among the service's choices
    QString color = QStringLiteral("#ffc21a");
    bool kids = false;
    bool locked = false; // a PIN is asked before entering
    bool adult = false;
    std::optional<qint64> subId; // the line this profile opens

    static Profile fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const Profile &) const = default;
};

} // namespace zelto
