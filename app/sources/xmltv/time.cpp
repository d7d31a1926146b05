#include "sources/xmltv/time.h"

namespace zelto {

namespace {

int digitsAt(Span text, size_t pos, size_t count)
{
    int value = 0;
    for (size_t i = pos; i < pos + count; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

bool allDigits(Span text)
{
    for (char c : text) {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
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
    while (const int n = spaceLengthAt(text))
        text.remove_prefix(n);
    if (text.size() < 5 || (text[0] != '+' && text[0] != '-') || !allDigits(text.substr(1, 4)))
        return 0;
    const qint64 seconds = digitsAt(text, 1, 2) * 3600 + digitsAt(text, 3, 2) * 60;
    return text[0] == '+' ? seconds : -seconds;
}

} // namespace

std::optional<qint64> readXmltvTime(Span text)
{
    text = trimmed(text);
    if (text.size() < 14 || !allDigits(text.substr(0, 14)))
        return std::nullopt;
    const int monthIndex = digitsAt(text, 4, 2) - 1; // 0 rolls back into December
    const qint64 year = digitsAt(text, 0, 4) + (monthIndex < 0 ? -1 : monthIndex / 12);
    const int month = (monthIndex + 12) % 12 + 1;
    const qint64 days = daysToMonthStart(year, month) + digitsAt(text, 6, 2) - 1;
    const qint64 seconds =
        days * 86400 + digitsAt(text, 8, 2) * 3600 + digitsAt(text, 10, 2) * 60 + digitsAt(text, 12, 2);
    return (seconds - offsetSeconds(text.substr(14))) * 1000;
}

} // namespace zelto
