#pragma once

#include "service/records/xtream.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace zelto {

// One line: a service subscription, or a line of the user's own ("xtream", "m3u" or "mag").
// Lines kept only on this device have negative ids.
struct Subscription {
    qint64 id = 0;
    QString label;
    QString status = QStringLiteral("expired");
    bool isTrial = false;
    std::optional<QDateTime> expiresAt;
    std::optional<qint64> daysLeft;
    qint64 screens = 1;
    std::optional<qint64> maxConnections;
    Xtream xtream;
    QString ext;    // "" for a service line
    QString m3uUrl; // only for ext "m3u"
    QString portal;
    QString mac;
    QString epgUrl;

    bool isExt() const { return !ext.isEmpty(); }
    // The name of a user line's kind: "Xtream", "M3U" or "MAG"; "" for any other.
    QString kindName() const;
    // How screens name the line: the label, for a line of the user's own followed by " · " and
    // its kind ("Xtream", "M3U", "MAG").
    QString title() const;
    // Usable: status exactly "active" and what the line's kind needs to play.
    bool active() const;

    static Subscription fromJson(const QJsonObject &object);
    // The written form of the local line store; fromJson reads it back unchanged.
    QJsonObject toJson() const;
    bool operator==(const Subscription &) const = default;
};

} // namespace zelto
