/*
 * Turns loose JSON values, from either QJsonValue or ProviderValue, into texts and whole numbers.
 * s gives the text and img keeps only web addresses. wholeNumber and idOf read ids strictly,
 * giving none or 0 for anything other than a decimal integer.
 */
#include "sources/values.h"

#include "sources/catalog_pattern.h"

#include <QCborValue>
#include <charconv>
#include <cmath>

namespace zelto {

namespace {

// Shortest digits that read back as the same double, in the ECMAScript layout (plain between
// 1e-7 and 1e21, exponential outside), with ".0" added to a whole number.
QString realText(double value)
{
    char buffer[64];
    // The scientific form gives the shortest digits that read back as the same value, together
    // with the exponent: 1.5e-7 prints as "1.5e-07", and the exponent reads as -7.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    const std::string scientific(buffer, end);
    const auto e = scientific.find('e');
    const int exponent = std::stoi(scientific.substr(e + 1));
    // Example: 1e21 gives "1e+21" and 1.5e-7 gives "1.5e-7", while 7.5 falls through to "7.5" and
    // 7 falls through to "7.0".
    if (exponent >= 21 || exponent < -6) {
        QString mantissa = QString::fromStdString(scientific.substr(0, e));
        return mantissa + u'e' + (exponent > 0 ? QStringLiteral("+") : QString()) + QString::number(exponent);
    }
    const auto fixedEnd = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
    QString fixed = QString::fromLatin1(buffer, fixedEnd - buffer);
    if (!fixed.contains(u'.'))
        fixed += QStringLiteral(".0");
    return fixed;
}

QString imageText(QString text)
{
    if (text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://")))
        return text;
    return {};
}

} // namespace

QString s(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        // QCborValue stores a whole double within the qint64 range as an integer, so a JSON 7.0
        // reads as "7" here, while a ProviderValue real 7.0 reads as "7.0".
        const QCborValue number = QCborValue::fromJsonValue(value);
        if (number.isInteger())
            return QString::number(number.toInteger());
        return realText(number.toDouble());
    }
    default:
        return {};
    }
}

QString s(const ProviderValue &value)
{
    switch (value.type()) {
    case ProviderValue::Type::string:
        return value.string();
    case ProviderValue::Type::boolean:
        return value.boolean() ? QStringLiteral("true") : QStringLiteral("false");
    case ProviderValue::Type::integer:
        return QString::number(value.integer());
    case ProviderValue::Type::real:
        return realText(value.real());
    default:
        return {};
    }
}

QString img(const QJsonValue &value)
{
    return imageText(s(value));
}

QString img(const ProviderValue &value)
{
    // Only a text can begin with a scheme; checking its bytes first spares converting the others.
    const std::string_view text = value.utf8();
    return text.starts_with("http://") || text.starts_with("https://") ? value.string() : QString();
}

std::optional<qint64> wholeNumber(const QString &text)
{
    const QByteArray digits = CatalogPattern::trim(text).toLatin1();
    const char *begin = digits.constData();
    const char *end = begin + digits.size();
    // A leading '+' is skipped, since from_chars accepts only '-'. It is kept when a '-' follows,
    // so "+-5" stays unreadable, and a lone "+" leaves nothing and fails.
    if (begin != end && *begin == '+' && (end - begin == 1 || begin[1] != '-'))
        ++begin;
    qint64 number = 0;
    const auto [stop, error] = std::from_chars(begin, end, number);
    // Trailing text, an overflow past qint64 or an empty input give none: " 42 " gives 42, while
    // "4.0" and a 20-digit number give none.
    if (error != std::errc() || stop != end || begin == end)
        return std::nullopt;
    return number;
}

qint64 idOf(const QJsonValue &value)
{
    return wholeNumber(s(value)).value_or(0);
}

qint64 idOf(const ProviderValue &value)
{
    if (value.type() == ProviderValue::Type::integer)
        return value.integer(); // the common case, without a detour through text
    // A string "12" gives 12, while a real 12.5 becomes "12.5" and so gives 0.
    return wholeNumber(s(value)).value_or(0);
}

} // namespace zelto
