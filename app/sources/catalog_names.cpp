#include "sources/catalog_names.h"

#include "sources/catalog_pattern.h"

#include <QTextBoundaryFinder>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace zelto {

namespace {

QString capped(const QString &name)
{
    return name.size() > CatalogNames::maxNameLength ? name.left(CatalogNames::maxNameLength) : name;
}

const CatalogPattern &leadingTag()
{
    static const CatalogPattern pattern(QStringLiteral(R"(^\s*(\[[^\]]*\]|[A-Z]{2,3}\s*[|:\-])\s*)"));
    return pattern;
}

const CatalogPattern &trailingYear()
{
    static const CatalogPattern pattern(QStringLiteral(R"(\s*[-–(\[]\s*(19|20)\d{2}\s*[)\]]?\s*$)"));
    return pattern;
}

const CatalogPattern &channelTag()
{
    static const CatalogPattern pattern(QStringLiteral(R"(^\s*[\[(]?[A-Za-z]{2,3}[\])]?\s*[:|\-]\s*)"));
    return pattern;
}

const CatalogPattern &qualityPrefix()
{
    static const CatalogPattern pattern(
        QStringLiteral(R"(\b(tr|en|de|fr|hd|fhd|uhd|4k|sd|vip|multi|dual|altyazili|dublaj)\b\s*[:|\-]\s*)"));
    return pattern;
}

bool isAsciiWordUnit(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// Length of the leading tag of a folded channel name as "^\s*[\[(]?[a-z]{2,3}[\])]?\s*[:|\-]\s*"
// matches it, or 0. Each part of the pattern is decided by the next unit alone, so nothing is
// tried twice.
qsizetype foldedTagLength(std::u16string_view key)
{
    const qsizetype size = qsizetype(key.size());
    qsizetype at = 0;
    const auto skipWhiteSpace = [&] {
        while (at < size && CatalogPattern::isWhiteSpace(key[at]))
            ++at;
    };
    skipWhiteSpace();
    if (at < size && (key[at] == u'[' || key[at] == u'('))
        ++at;
    qsizetype letters = 0;
    while (letters < 3 && at < size && key[at] >= u'a' && key[at] <= u'z') {
        ++letters;
        ++at;
    }
    if (letters < 2)
        return 0;
    if (at < size && (key[at] == u']' || key[at] == u')'))
        ++at;
    skipWhiteSpace();
    if (at == size || (key[at] != u':' && key[at] != u'|' && key[at] != u'-'))
        return 0;
    ++at;
    skipWhiteSpace();
    return at;
}

// Runs of characters that are neither letters nor numbers ("[^\p{L}\p{N}]+") as one space, in
// place: the text never grows. Returns the new size.
qsizetype keepAlnumWords(char16_t *text, qsizetype size)
{
    qsizetype kept = 0;
    bool gap = false;
    for (qsizetype i = 0; i < size; ++i) {
        const bool pair = QChar::isHighSurrogate(text[i]) && i + 1 < size && QChar::isLowSurrogate(text[i + 1]);
        const char32_t code = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i];
        if (!QChar::isLetterOrNumber(code)) {
            gap = true;
            i += pair ? 1 : 0;
            continue;
        }
        if (gap)
            text[kept++] = u' ';
        gap = false;
        text[kept++] = text[i];
        if (pair)
            text[kept++] = text[++i];
    }
    if (gap)
        text[kept++] = u' ';
    return kept;
}

// Length of the noise word of "\b(hd|fhd|...)\b" that starts at a word boundary, or 0. The words
// are tried in the pattern's order and one counts only with a boundary after it.
qsizetype noiseLengthAt(std::u16string_view text, qsizetype at)
{
    static constexpr std::u16string_view words[] = {
        u"hd",   u"fhd",    u"uhd",   u"sd",    u"4k",       u"8k",       u"hevc", u"h265",  u"h 265", u"h264",
        u"raw",  u"backup", u"yedek", u"orj",   u"orijinal", u"original", u"live", u"canli", u"1080p", u"720p",
        u"1080", u"720",    u"50fps", u"60fps", u"25fps",    u"fps",      u"plus", u"vip",   u"hq"};
    for (const std::u16string_view word : words) {
        const size_t end = size_t(at) + word.size();
        if (text[at] == word[0] && text.substr(at, word.size()) == word &&
            (end == text.size() || !isAsciiWordUnit(text[end])))
            return qsizetype(word.size());
    }
    return 0;
}

// Every noise word as one space, in place. Boundaries are judged on the text as it was, so the
// unit before a position is remembered rather than read back. Returns the new size.
qsizetype replaceNoise(char16_t *text, qsizetype size)
{
    const std::u16string_view original(text, size_t(size));
    qsizetype kept = 0;
    bool afterWordUnit = false;
    for (qsizetype i = 0; i < size;) {
        const qsizetype noise = afterWordUnit ? 0 : noiseLengthAt(original, i);
        if (noise > 0) {
            text[kept++] = u' ';
            i += noise;
            afterWordUnit = true; // every noise word ends in a letter or digit
            continue;
        }
        afterWordUnit = isAsciiWordUnit(text[i]);
        text[kept++] = text[i++];
    }
    return kept;
}

// Length of a leading country word "^\s*(tr|tur|turk|turkiye)\s+" with its white space, or 0.
qsizetype countryWordLength(std::u16string_view key)
{
    static constexpr std::u16string_view words[] = {u"tr", u"tur", u"turk", u"turkiye"};
    size_t start = 0;
    while (start < key.size() && CatalogPattern::isWhiteSpace(key[start]))
        ++start;
    for (const std::u16string_view word : words) {
        size_t end = start + word.size();
        if (key.substr(start, word.size()) != word || end >= key.size() || !CatalogPattern::isWhiteSpace(key[end]))
            continue;
        while (end < key.size() && CatalogPattern::isWhiteSpace(key[end]))
            ++end;
        return qsizetype(end);
    }
    return 0;
}

// Runs of spaces as one and no space at the ends: the last step over a text that holds
// nothing but letters, numbers and spaces.
QString singleSpaced(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    QChar *to = out.data();
    qsizetype size = 0;
    bool gap = false;
    for (const QChar c : text) {
        if (c == u' ') {
            gap = size > 0;
            continue;
        }
        if (gap)
            to[size++] = u' ';
        gap = false;
        to[size++] = c;
    }
    out.truncate(size);
    return out;
}

// Lower case and Turkish and accented letters folded, in one pass: "I" and "İ" become "i"
// first, then the simple lower case (the full mapping differs only for "İ").
char32_t foldedLetter(char32_t code)
{
    if (code == U'I' || code == U'İ')
        return U'i';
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

// Writes the folded text to out, which holds text.size() units: folding keeps the length. ASCII,
// most of every list, skips the Unicode tables.
void foldInto(QStringView text, char16_t *out)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            out[i] = (unit >= u'A' && unit <= u'Z') ? char16_t(unit + 0x20) : unit;
            continue;
        }
        const bool pair = QChar::isHighSurrogate(unit) && i + 1 < size && text[i + 1].isLowSurrogate();
        if (!pair) {
            out[i] = char16_t(foldedLetter(unit));
            continue;
        }
        const char32_t lower = QChar::toLower(QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
        out[i] = QChar::highSurrogate(lower);
        out[++i] = QChar::lowSurrogate(lower);
    }
}

// Round half up on the exact binary value at one decimal: up when its second decimal is 5 or more.
QString oneDecimal(double value)
{
    char digits[128];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 60).ptr;
    const QString exact = QString::fromLatin1(digits, end - digits);
    const qsizetype point = exact.indexOf(u'.');
    qint64 tenths = exact.left(point).toLongLong() * 10 + exact[point + 1].digitValue();
    if (exact[point + 2].digitValue() >= 5)
        ++tenths;
    return QString::number(tenths / 10) + u',' + QString::number(tenths % 10);
}

} // namespace

QString cleanName(const QString &title)
{
    const QString name = capped(title);
    const QString cleaned = CatalogPattern::trim(trailingYear().removeFirst(leadingTag().removeFirst(name)));
    return cleaned.isEmpty() ? title : cleaned;
}

namespace {

QString turkishUpper(QString text)
{
    text.replace(u'i', u'İ');
    return text.toUpper();
}

} // namespace

QString upper(const QString &text)
{
    static const QString turkishLetters = QStringLiteral("çğışöüÇĞİŞÖÜ");
    const bool turkish = std::any_of(text.begin(), text.end(), [](QChar c) { return turkishLetters.contains(c); });
    return turkish ? turkishUpper(text) : text.toUpper();
}

QString upperIn(const QString &text, const QString &language)
{
    return language == QLatin1String("tr") ? turkishUpper(text) : text.toUpper();
}

std::optional<QString> ratingText(const QString &text)
{
    QString number = CatalogPattern::trim(text);
    number.replace(u',', u'.');
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || std::isnan(value) || value <= 0 || value > 10)
        return std::nullopt;
    return oneDecimal(value);
}

double ratingValue(const QString &text)
{
    QString number = text;
    number.replace(u',', u'.');
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok && !std::isnan(value) ? value : 0;
}

std::optional<QString> yearOf(const QString &text)
{
    static const CatalogPattern year(QStringLiteral(R"((19|20)\d{2})"));
    const QString last = year.lastMatch(text);
    if (last.isEmpty())
        return std::nullopt;
    return last;
}

QString monogramOf(const QString &title)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, title);
    const qsizetype end = finder.toNextBoundary();
    return end > 0 ? title.left(end) : QString();
}

QString CatalogNames::noYear(const QString &title)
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
    QString out(text.size(), Qt::Uninitialized);
    foldInto(text, reinterpret_cast<char16_t *>(out.data()));
    return out;
}

// Every step works in place on one buffer, on the stack for all but the longest names: the key
// is made for each channel of every list.
QString CatalogNames::chKey(const QString &name)
{
    const QStringView cut = QStringView(name).first(std::min<qsizetype>(name.size(), maxNameLength));
    QVarLengthArray<char16_t, 256> key(cut.size());
    foldInto(cut, key.data());
    const qsizetype tag = foldedTagLength({key.data(), size_t(key.size())});
    char16_t *const rest = key.data() + tag;
    const qsizetype size = replaceNoise(rest, keepAlnumWords(rest, key.size() - tag));
    const std::u16string_view words(rest, size_t(size));
    return singleSpaced(QStringView(rest, size).sliced(countryWordLength(words)));
}

QString CatalogNames::anorm(const QString &title)
{
    QString key = qualityPrefix().replaceAll(fold(capped(title)), QString());
    const qsizetype size = keepAlnumWords(reinterpret_cast<char16_t *>(key.data()), key.size());
    return singleSpaced(QStringView(key).first(size));
}

} // namespace zelto
