#pragma once

#include "sources/json/provider_value.h"

#include <QJsonValue>
#include <QString>
#include <optional>

namespace zelto {

// How the sources turn loose JSON values into texts.

// Text of a value: null, objects and arrays give ""; a whole number its digits ("7"); a real
// number its shortest form with at least one digit after the point ("7.5", "7.0"); booleans
// "true"/"false". Nothing is trimmed.
QString s(const QJsonValue &value);
QString s(const ProviderValue &value);
// The s text when it begins with "http://" or "https://", else "".
QString img(const QJsonValue &value);
QString img(const ProviderValue &value);
// A decimal whole number with optional sign and surrounding white space, or none.
std::optional<qint64> wholeNumber(const QString &text);
// wholeNumber of the s text, 0 when it is none: how ids are read.
qint64 idOf(const QJsonValue &value);
qint64 idOf(const ProviderValue &value);

} // namespace zelto
