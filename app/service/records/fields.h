#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QStringView>
#include <optional>

namespace zelto::field {

// How the service records read their fields: a missing key or null takes the default, a value
// of the wrong JSON type fails the whole record with DecodeError. Texts use json::text and
// flags json::isTrue directly.

// A JSON number, truncated toward zero.
qint64 integer(const QJsonObject &object, QStringView key, qint64 fallback);
std::optional<qint64> optionalInteger(const QJsonObject &object, QStringView key);
// An empty object when missing.
QJsonObject object(const QJsonObject &object, QStringView key);
// An empty list when missing.
QJsonArray list(const QJsonObject &object, QStringView key);

} // namespace zelto::field
