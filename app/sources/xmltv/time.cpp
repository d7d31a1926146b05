#include "sources/xmltv/time.h"

#include <algorithm>
#include <iterator>

namespace zelto {

namespace {

// The number written by text[pos, pos + count), -1 when one of them is no digit.
int numberAt(Span text, size_t pos, size_t count)
{
    int value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        const auto digit = static_cast<unsigned char>(text[i] - '0');
        if (digit > 9)
            return -1;
        value = value * 10 + digit;
    }
    return value;
}

Span withoutLeadingSpace(Span text)
{
    while (const int n = spaceLengthAt(text))
        text.remove_prefix(n);
    return text;
}

// Days from 1970-01-01 to the first day of month (1..12) of year, proleptic Gregorian.
qint64 daysToMonthStart(qint64 year, int month)
{
    year -= month <= 2;
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Offset "+hhmm" or "-hhmm" in seconds east of UTC, 0 when text does not begin with one.
qint64 offsetSeconds(Span text)
{
    text = withoutLeadingSpace(text);
    if (text.size() < 5 || (text[0] != '+' && text[0] != '-'))
        return 0;
    const int hours = numberAt(text, 1, 2);
    const int minutes = numberAt(text, 3, 2);
    if (hours < 0 || minutes < 0)
        return 0;
    const qint64 seconds = hours * 3600 + minutes * 60;
    return text[0] == '+' ? seconds : -seconds;
}

} // namespace

std::optional<qint64> readXmltvTime(Span text)
{
    // Only the digits at the front and an offset after them count, so trailing space does not.
    text = withoutLeadingSpace(text);
    if (text.size() < 14)
        return std::nullopt;
    const int fields[] = {numberAt(text, 0, 4), numberAt(text, 4, 2),  numberAt(text, 6, 2),
                          numberAt(text, 8, 2), numberAt(text, 10, 2), numberAt(text, 12, 2)};
    if (std::any_of(std::begin(fields), std::end(fields), [](int field) { return field < 0; }))
        return std::nullopt;
    const auto [yearDigits, monthDigits, day, hour, minute, second] = fields;
    const int monthIndex = monthDigits - 1; // 0 rolls back into December
    const qint64 year = yearDigits + (monthIndex < 0 ? -1 : monthIndex / 12);
    const int month = (monthIndex + 12) % 12 + 1;
    const qint64 days = daysToMonthStart(year, month) + day - 1;
    const qint64 seconds = days * 86400 + hour * 3600 + minute * 60 + second;
    return (seconds - offsetSeconds(text.substr(14))) * 1000;
}

} // namespace zelto
