#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <stdexcept>

namespace zelto {

// A service reply that does not have the shape a record needs.
class DecodeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

namespace json {

// Text form of any value: 7 -> "7", 7.5 -> "7.5", true -> "true", null/missing -> fallback,
// strings unchanged; arrays and objects give their compact JSON.
QString text(const QJsonValue &value, const QString &fallback = {});
QString text(const QJsonObject &object, QStringView key, const QString &fallback = {});
// Integer of a number or a numeric text; 64-bit ids survive (toInteger, not toInt).
qint64 integer(const QJsonValue &value, qint64 fallback = 0);
qint64 integer(const QJsonObject &object, QStringView key, qint64 fallback = 0);
double number(const QJsonValue &value, double fallback = 0);
// True only for the literal true (or, where a record allows it, 1 / "1" via truthy).
bool isTrue(const QJsonValue &value);
bool truthy(const QJsonValue &value); // true, non-zero number, "1", "true"
// Typed getters that raise DecodeError naming the key when the value is missing or of another type.
QString requireString(const QJsonObject &object, QStringView key);
qint64 requireInteger(const QJsonObject &object, QStringView key);
QJsonObject requireObject(const QJsonObject &object, QStringView key);
QJsonArray requireArray(const QJsonObject &object, QStringView key);

} // namespace json
} // namespace zelto
