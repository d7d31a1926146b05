#pragma once

#include "service/records/profile_list.h"
#include "service/records/session.h"

#include <QJsonObject>
#include <QSet>
#include <optional>

namespace zelto {

// What registration gives: the new session and whether a verification e-mail went out.
struct RegisterResult {
    Session session;
    bool verifyEmail = false;
};

// The service's adult title list: its version and "m:"/"s:" keys of movies and series.
struct AdultList {
    QString version;
    QSet<QString> titles;
};

// One title found by the service's search.
struct SearchHit {
    QString kind = QStringLiteral("vod");
    qint64 id = 0;
    QString name;
    QString icon;
    QString rating;

    bool operator==(const SearchHit &) const = default;
};

// Readers of the replies that carry more than one record. A reply of the wrong shape fails
// with DecodeError.
namespace read {

// keptRefreshToken: what the session holds when the reply has no "refresh_token".
Session session(const QJsonObject &reply, const std::optional<QString> &keptRefreshToken);
ProfileList profileList(const QJsonObject &reply);
// The account's lines of a reply's "subscriptions".
QList<Subscription> lines(const QJsonObject &reply);
QList<SearchHit> searchHits(const QJsonObject &reply);
AdultList adultList(const QJsonObject &reply);

} // namespace read
} // namespace zelto
