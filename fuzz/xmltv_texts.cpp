// The guide's time and entity readers on any text. A time is read exactly when the text begins
// with fourteen digits, gives the calendar's value of those digits less the offset, and reads
// back the same when written out again; entities decode as the five replacements one after the
// other would, never growing the text.
//
// Input: the time text, a NUL, then the raw element text.
#include "fuzz_kit.h"
#include "sources/xmltv/entities.h"
#include "sources/xmltv/time.h"

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>

using namespace zelto;
using zelto::fuzz::check;

namespace {

bool isAscii(Span text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The calendar's reading of an ASCII time, where the calendar has the year: none otherwise.
std::optional<qint64> calendarTime(Span text, bool &known)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^[\t\n\v\f\r ]*(\d{4})(\d{2})(\d{2})(\d{2})(\d{2})(\d{2})[\t\n\v\f\r ]*([+\-]\d{4})?)"));
    const QRegularExpressionMatch match = form.match(QString::fromLatin1(text.data(), qsizetype(text.size())));
    known = true;
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&](int group) { return match.captured(group).toInt(); };
    const QDate firstDay(number(1), 1, 1);
    const QDate day = firstDay.addMonths(number(2) - 1).addDays(number(3) - 1);
    if (number(1) < 1 || !day.isValid() || day.year() < 1) {
        known = false; // the calendar here has no year 0
        return std::nullopt;
    }
    qint64 seconds =
        QDateTime(day, QTime(0, 0), Qt::UTC).toSecsSinceEpoch() + number(4) * 3600LL + number(5) * 60LL + number(6);
    const QString offset = match.captured(7);
    if (!offset.isEmpty()) {
        const qint64 east = offset.mid(1, 2).toInt() * 3600LL + offset.mid(3, 2).toInt() * 60LL;
        seconds -= offset[0] == u'+' ? east : -east;
    }
    return seconds * 1000;
}

void checkTime(Span text)
{
    const std::optional<qint64> read = readXmltvTime(text);
    if (isAscii(text)) {
        bool known = false;
        const std::optional<qint64> expected = calendarTime(text, known);
        if (known)
            check(read == expected, "a time is the calendar's value of its digits less its offset");
    }
    if (!read)
        return;
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(*read, Qt::UTC);
    if (utc.date().year() < 1 || utc.date().year() > 9999)
        return;
    const QByteArray written = utc.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + " +0000";
    check(readXmltvTime(Span(written.constData(), size_t(written.size()))) == read, "a time written out reads back");
}

void checkEntities(Span raw)
{
    std::string decoded;
    appendEntitiesDecoded(raw, decoded);
    check(decoded.size() <= raw.size(), "decoding never grows a text");
    QByteArray expected = fuzz::Input::toBytes(raw);
    expected.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'");
    expected.replace("&amp;", "&");
    check(decoded == expected.toStdString(), "entities decode as the replacements in turn");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input input(data, size);
    checkTime(input.part());
    checkEntities(input.rest());
    return 0;
}
