/*
 * Normalizes provider titles and channel names, both for display and for matching. The display
 * helpers pass names through tag and year patterns, upper-case with a dotted Turkish İ, and format
 * ratings and years. The key helpers fold case and Turkish or accented letters, run tag and noise
 * patterns, and reduce the rest to single-spaced letters and numbers. The title helpers first cap
 * input at maxNameLength characters.
 */
#include "catalog_names.h"

#include "catalog_pattern.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zelto {

namespace {

QString capped(const QString &name)
{
    return name.size() > CatalogNames::maxNameLength ? name.left(CatalogNames::maxNameLength) : name;
}

const CatalogPattern &leadingTag()
{
    // Matches, at the start, a bracketed tag such as "[TR]" or two or three capitals followed by
    // "|", ":" or "-", together with the spaces around it.
    static const CatalogPattern pattern(QStringLiteral(R"(^\s*(\[[^\]]*\]|[A-Z]{2,3}\s*[|:\-])\s*)"));
    return pattern;
}

const CatalogPattern &trailingYear()
{
    // Matches a year from 1900 to 2099 at the very end. It follows a dash, en dash, parenthesis or
    // bracket and may have a closing bracket.
    static const CatalogPattern pattern(QStringLiteral(R"(\s*[-–(\[]\s*(19|20)\d{2}\s*[)\]]?\s*$)"));
    return pattern;
}

const CatalogPattern &channelTag()
{
    static const CatalogPattern pattern(QStringLiteral(R"(^\s*[\[(]?[A-Za-z]{2,3}[\])]?\s*[:|\-]\s*)"));
    return pattern;
}

const CatalogPattern &foldedChannelTag()
{
    // The same tag in lower case only, because chKey applies it after fold has lowered the text.
    static const CatalogPattern pattern(QStringLiteral(R"(^\s*[\[(]?[a-z]{2,3}[\])]?\s*[:|\-]\s*)"));
    return pattern;
}

const CatalogPattern &noise()
{
    static const CatalogPattern pattern(
        QStringLiteral(R"(\b(hd|fhd|uhd|sd|4k|8k|hevc|h265|h 265|h264|raw|backup|yedek|orj|orijinal|original|)"
                       R"(live|canli|1080p|720p|1080|720|50fps|60fps|25fps|fps|plus|vip|hq)\b)"));
    return pattern;
}

const CatalogPattern &countryWord()
{
    static const CatalogPattern pattern(QStringLiteral(R"(^\s*(tr|tur|turk|turkiye)\s+)"));
    return pattern;
}

const CatalogPattern &qualityPrefix()
{
    static const CatalogPattern pattern(
        QStringLiteral(R"(\b(tr|en|de|fr|hd|fhd|uhd|4k|sd|vip|multi|dual|altyazili|dublaj)\b\s*[:|\-]\s*)"));
    return pattern;
}

// Runs of characters that are neither letters nor numbers ("[^\p{L}\p{N}]+") as one space,
// written out because it runs for every channel name of a list.
QString alnumWords(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool gap = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A letter outside the basic plane is judged by its whole code point and copied as both
        // halves. An unpaired surrogate is judged on its own.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        if (QChar::isLetterOrNumber(code)) {
            if (gap)
                out += u' ';
            gap = false;
            out += text[i];
            if (pair)
                out += text[++i];
        } else {
            gap = true;
            i += pair ? 1 : 0;
        }
    }
    // A gap at either end gives one space there, so "--A!" becomes " A "; singleSpaced trims that
    // space later.
    return gap ? out + u' ' : out;
}

// Runs of spaces as one and no space at the ends: the last step over a text that holds
// nothing but letters, numbers and spaces.
QString singleSpaced(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // A space is kept only after a non-space, so "  a  b " becomes "a b " and the chop below
        // leaves "a b".
        if (c != u' ' || (!out.isEmpty() && !out.endsWith(u' ')))
            out += c;
    }
    if (out.endsWith(u' '))
        out.chop(1);
    return out;
}

// Lower case and Turkish and accented letters folded, in one pass: "I" and "İ" become "i"
// first, then the simple lower case (the full mapping differs only for "İ").
char32_t foldedLetter(char32_t code)
{
    if (code == U'I' || code == U'İ')
        return U'i';
    // Cases match the lowered letter, so capitals such as "Ş" or "Ü" fold the same way as their
    // small forms.
    switch (const char32_t lower = QChar::toLower(code)) {
    case U'ı':
    case U'î':
    case U'ì':
        return U'i';
    case U'ş':
        return U's';
    case U'ğ':
        return U'g';
    case U'ü':
    case U'û':
    case U'ù':
        return U'u';
    case U'ö':
        return U'o';
    case U'ç':
        return U'c';
    case U'â':
    case U'à':
        return U'a';
    case U'é':
    case U'è':
        return U'e';
    default:
        return lower;
    }
}

// Round half up on the exact binary value at one decimal: up when its second decimal is 5 or more.
QString oneDecimal(double value)
{
    char digits[128];
    // The fixed form with sixty decimals always has a point and at least two digits after it,
    // which the lines below index.
    const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 60).ptr;
    const QString exact = QString::fromLatin1(digits, end - digits);
    const qsizetype point = exact.indexOf(u'.');
    qint64 tenths = exact.left(point).toLongLong() * 10 + exact[point + 1].digitValue();
    if (exact[point + 2].digitValue() >= 5)
        ++tenths;
    // 9.96, for instance, counts 99 tenths plus one for its second decimal and prints as "10,0".
    // The decimal mark is always a comma.
    return QString::number(tenths / 10) + u',' + QString::number(tenths % 10);
}

} // namespace

QString cleanName(const QString &title)
{
    const QString name = capped(title);
    const QString cleaned = CatalogPattern::trim(trailingYear().removeFirst(leadingTag().removeFirst(name)));
    // If the patterns leave nothing, the original title comes back, without the cap.
    return cleaned.isEmpty() ? title : cleaned;
}

QString upper(const QString &text)
{
    static const QString turkishLetters = QStringLiteral("çğışöüÇĞİŞÖÜ");
    const bool turkish = std::any_of(text.begin(), text.end(), [](QChar c) { return turkishLetters.contains(c); });
    QString out = text;
    // Any Turkish letter marks the text as Turkish, and then "i" becomes "İ" before toUpper, so
    // "çiçek" gives "ÇİÇEK" and not "ÇIÇEK".
    if (turkish)
        out.replace(u'i', u'İ');
    return out.toUpper();
}

std::optional<QString> ratingText(const QString &text)
{
    QString number = CatalogPattern::trim(text);
    number.replace(u',', u'.');
    bool ok = false;
    const double value = number.toDouble(&ok);
    // Rejects text that is not a number, NaN, zero, negatives and anything above 10. "7,25" passes
    // as 7.25: 72 tenths, rounded up by its second decimal 5, gives "7,3".
    if (!ok || std::isnan(value) || value <= 0 || value > 10)
        return std::nullopt;
    return oneDecimal(value);
}

std::optional<QString> yearOf(const QString &text)
{
    static const CatalogPattern year(QStringLiteral(R"((19|20)\d{2})"));
    const QString last = year.lastMatch(text);
    if (last.isEmpty())
        return std::nullopt;
    return last;
}

QString CatalogNames::_noYear(const QString &title)
{
    return trailingYear().removeFirst(capped(title));
}

QString CatalogNames::chName(const QString &name)
{
    const QString cleaned = CatalogPattern::trim(channelTag().removeFirst(capped(name)));
    return cleaned.isEmpty() ? name : cleaned;
}

QString CatalogNames::fold(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (!pair) {
            out += QChar(char16_t(foldedLetter(text[i].unicode())));
            continue;
        }
        // Inside a surrogate pair the letter is only lowered, with no Turkish or accent folding.
        const char32_t lower = QChar::toLower(QChar::surrogateToUcs4(text[i], text[i + 1]));
        out += QChar(QChar::highSurrogate(lower));
        out += QChar(QChar::lowSurrogate(lower));
        ++i;
    }
    return out;
}

QString CatalogNames::chKey(const QString &name)
{
    // The text is capped and folded first, which is why the lower-case tag pattern works here.
    // Then come letters and numbers, the noise pattern with a space, the country word, and single
    // spacing last.
    QString key = foldedChannelTag().removeFirst(fold(capped(name)));
    key = noise().replaceAll(alnumWords(key), QStringLiteral(" "));
    return singleSpaced(countryWord().removeFirst(key));
}

QString CatalogNames::anorm(const QString &title)
{
    // The quality-prefix pattern runs with an empty replacement on the folded text. The result is
    // then reduced to single-spaced letters and numbers, so titles compare whatever their case,
    // accents or punctuation.
    const QString key = qualityPrefix().replaceAll(fold(capped(title)), QString());
    return singleSpaced(alnumWords(key));
}

} // namespace zelto
