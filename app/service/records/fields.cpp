/*
 * Implements the lenient field readers. absent() treats a missing key and JSON null alike, and
 * only a present, non-null value reaches the strict json::require* readers.
 */
#include "service/records/fields.h"

#include "support/json_read.h"

namespace zelto::field {

namespace {

bool absent(const QJsonObject &object, QStringView key)
{
    const QJsonValue value = object.value(key);
    return value.isUndefined() || value.isNull();
}

} // namespace

qint64 integer(const QJsonObject &object, QStringView key, qint64 fallback)
{
    // A present value is never replaced by the fallback, whatever its type; only missing and null
    // take it.
    return absent(object, key) ? fallback : json::requireInteger(object, key);
}

std::optional<qint64> optionalInteger(const QJsonObject &object, QStringView key)
{
    // A missing value gives nullopt, not 0, so callers can tell an unset value from a real zero.
    if (absent(object, key))
        return std::nullopt;
    return json::requireInteger(object, key);
}

QJsonObject object(const QJsonObject &object, QStringView key)
{
    return absent(object, key) ? QJsonObject() : json::requireObject(object, key);
}

QJsonArray list(const QJsonObject &object, QStringView key)
{
    return absent(object, key) ? QJsonArray() : json::requireArray(object, key);
}

} // namespace zelto::field
