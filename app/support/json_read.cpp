/*
 * Lenient readers that turn loosely typed service JSON into text, integers, doubles and booleans,
 * returning a fallback rather than failing, plus require getters that throw DecodeError naming the
 * key on a wrong type. Whole numbers stay exact through toInteger; only doubles that are not whole
 * 64-bit values are truncated or written in shortest form.
 */
#include "support/json_read.h"

#include <QJsonDocument>
#include <QLocale>
#include <cmath>
#include <limits>

namespace zelto::json {

namespace {

// Shortest text that reads back as the same number, as the service writes it.
QString numberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// A number truncated toward zero; beyond the 64-bit range it stays at the nearest end of it.
qint64 truncated(double value, qint64 fallback)
{
    // 2^63 is exactly representable as a double, so anything at or above it would overflow the
    // cast and is clamped instead.
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (!std::isfinite(value))
        return fallback;
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    if (value <= -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(std::trunc(value));
}

[[noreturn]] void fail(QStringView key, const char *what)
{
    // The message reads, for key id, as "id" is not a number.
    throw DecodeError(QStringLiteral("\"%1\" %2").arg(key, QLatin1String(what)).toStdString());
}

} // namespace

QString text(const QJsonValue &value, const QString &fallback)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        // toInteger returns its default for a non-whole double, so 7.0 gives "7", while 7.5 gives
        // 0, fails the comparison and goes to numberText.
        if (const qint64 whole = value.toInteger(); double(whole) == value.toDouble())
            return QString::number(whole);
        return numberText(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default:
        return fallback;
    }
}

QString text(const QJsonObject &object, QStringView key, const QString &fallback)
{
    return text(object.value(key), fallback);
}

qint64 integer(const QJsonValue &value, qint64 fallback)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
        // toInteger falls back for non-whole or out-of-range doubles, so the comparison sends 3.9
        // to truncated, giving 3, and 1e19 to truncated, giving the qint64 maximum.
        const qint64 whole = value.toInteger(fallback);
        return double(whole) == d ? whole : truncated(d, fallback);
    }
    if (value.isString()) {
        bool ok = false;
        const QString s = value.toString().trimmed();
        // Integer text is parsed first so ids beyond double precision, such as 9007199254740993,
        // keep every digit; only when that fails is the text read as a double, so "12.7" gives 12.
        const qint64 n = s.toLongLong(&ok);
        if (ok)
            return n;
        const double d = s.toDouble(&ok);
        return ok ? truncated(d, fallback) : fallback;
    }
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    return fallback;
}

qint64 integer(const QJsonObject &object, QStringView key, qint64 fallback)
{
    return integer(object.value(key), fallback);
}

double number(const QJsonValue &value, double fallback)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        // Surrounding spaces are ignored, so " 2.5 " gives 2.5; text that is not a number gives
        // the fallback.
        const double d = value.toString().trimmed().toDouble(&ok);
        return ok ? d : fallback;
    }
    return fallback;
}

bool isTrue(const QJsonValue &value)
{
    // Numbers and strings are never true here, even 1 or "true".
    return value.isBool() && value.toBool();
}

bool truthy(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0;
    if (value.isString()) {
        const QString s = value.toString().trimmed().toLower();
        // After trimming and lowering, only "1" and "true" count, so "TRUE " is true and "yes" is
        // false.
        return s == QLatin1String("1") || s == QLatin1String("true");
    }
    return false;
}

QString requireString(const QJsonObject &object, QStringView key)
{
    // A missing key gives an undefined value, which fails the check, so missing and wrong-typed
    // keys raise the same way.
    const QJsonValue v = object.value(key);
    if (!v.isString())
        fail(key, "is not a text");
    return v.toString();
}

qint64 requireInteger(const QJsonObject &object, QStringView key)
{
    const QJsonValue v = object.value(key);
    // Numeric text is rejected here, but an accepted value still goes through integer(), so 4.8
    // becomes 4 rather than an error.
    if (!v.isDouble())
        fail(key, "is not a number");
    return integer(v);
}

QJsonObject requireObject(const QJsonObject &object, QStringView key)
{
    const QJsonValue v = object.value(key);
    if (!v.isObject())
        fail(key, "is not an object");
    return v.toObject();
}

QJsonArray requireArray(const QJsonObject &object, QStringView key)
{
    const QJsonValue v = object.value(key);
    if (!v.isArray())
        fail(key, "is not a list");
    return v.toArray();
}

} // namespace zelto::json
