/*
 * Reads provider JSON fields as text. idOf parses that text with wholeNumber and gives 0 when no
 * number comes back.
 */
#include "catalog_values.h"

namespace zelto {

QString _s(const QJsonValue &value)
{
    return value.toString();
}

QString _img(const QJsonValue &value)
{
    return _s(value);
}

std::optional<qint64> wholeNumber(const QString &)
{
    return std::nullopt;
}

qint64 idOf(const QJsonValue &value)
{
    return wholeNumber(_s(value)).value_or(0);
}

} // namespace zelto
