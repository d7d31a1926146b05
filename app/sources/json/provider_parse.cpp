#include "sources/json/provider_parse.h"

#include <QString>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zelto {

namespace {

// A parser's buffers grow to the largest text it read and are reused; past this, grown for one
// element of exceptional size, they are let go at once.
constexpr size_t keptCapacity = 1 << 20;
constexpr size_t smallCapacity = 64 * 1024;

std::unique_ptr<simdjson::dom::parser> newParser(int depth)
{
    auto parser = std::make_unique<simdjson::dom::parser>();
    if (parser->allocate(smallCapacity, size_t(depth)) != simdjson::SUCCESS)
        throw std::bad_alloc();
    return parser;
}

// One parser per thread and nesting limit (the parts of a large answer nest less deep the
// deeper they lie).
std::unique_ptr<simdjson::dom::parser> &parserFor(int depth)
{
    thread_local std::vector<std::pair<int, std::unique_ptr<simdjson::dom::parser>>> parsers;
    for (auto &[limit, parser] : parsers) {
        if (limit == depth)
            return parser;
    }
    parsers.emplace_back(depth, newParser(depth));
    return parsers.back().second;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool fitsIn64Bits(std::string_view digits)
{
    const char *end = digits.data() + digits.size();
    std::from_chars_result read;
    if (digits.front() == '-') {
        int64_t value = 0;
        read = std::from_chars(digits.data(), end, value);
    } else {
        uint64_t value = 0;
        read = std::from_chars(digits.data(), end, value);
    }
    return read.ec == std::errc() && read.ptr == end;
}

// The end of the string that begins at p (after its closing quote), or end.
const char *stringEnd(const char *p, const char *end)
{
    for (++p; p < end && *p != '"'; ++p) {
        if (*p == '\\' && p + 1 < end)
            ++p;
    }
    return std::min(p + 1, end);
}

// The end of the fraction and exponent of a number whose digits end at p.
const char *numberTailEnd(const char *p, const char *end)
{
    if (p < end && *p == '.') {
        ++p;
        while (p < end && isDigit(*p))
            ++p;
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        while (p < end && isDigit(*p))
            ++p;
    }
    return p;
}

// The text with every whole number too wide for 64 bits written as a real number ("…0.0"), so
// that the parser reads it as the nearest double, as Qt's reader would.
QByteArray withWideNumbersAsReals(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size() + 16);
    const char *p = text.constData();
    const char *const end = p + text.size();
    while (p < end) {
        const char *start = p;
        if (*p == '"') {
            p = stringEnd(p, end);
        } else if (*p == '-' || isDigit(*p)) {
            const char *digitsEnd = p + 1;
            while (digitsEnd < end && isDigit(*digitsEnd))
                ++digitsEnd;
            p = numberTailEnd(digitsEnd, end);
            const std::string_view whole(start, size_t(digitsEnd - start));
            out.append(start, p - start);
            if (p == digitsEnd && isDigit(whole.back()) && !fitsIn64Bits(whole))
                out.append(".0");
            continue;
        } else {
            ++p;
        }
        out.append(start, p - start);
    }
    return out;
}

// A text the parser refused, perhaps only for a lone surrogate escape ("\ud83d" without its
// pair), which JSON's grammar allows and real answers carry when a name was cut.
class TextRefused : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The code unit of the "\uXXXX" escape at p, or none.
std::optional<char16_t> escapedUnit(const char *p, const char *end)
{
    if (end - p < 6 || p[0] != '\\' || p[1] != 'u' || !std::all_of(p + 2, p + 6, isHexDigit))
        return std::nullopt;
    return char16_t(std::stoi(std::string(p + 2, 4), nullptr, 16));
}

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The text with every lone surrogate escape inside its strings written as U+FFFD, as a reader
// that takes them and then writes UTF-8 gives them.
QByteArray withLoneSurrogatesReplaced(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    const char *p = text.constData();
    const char *const end = p + text.size();
    bool inText = false;
    while (p < end) {
        if (*p == '"' || !inText || *p != '\\' || p + 1 == end) {
            inText = inText != (*p == '"');
            out.append(*p++);
            continue;
        }
        const std::optional<char16_t> unit = escapedUnit(p, end);
        if (!unit) {
            out.append(p, 2); // any other escape, "\\" and "\"" among them
            p += 2;
            continue;
        }
        const std::optional<char16_t> next = escapedUnit(p + 6, end);
        if (isHighSurrogate(*unit) && next && isLowSurrogate(*next)) {
            out.append(p, 12);
            p += 12;
            continue;
        }
        out.append(isHighSurrogate(*unit) || isLowSurrogate(*unit) ? QByteArray("\\ufffd") : QByteArray(p, 6));
        p += 6;
    }
    return out;
}

} // namespace

QByteArray ProviderParse::repairedUtf8(const QByteArray &text)
{
    return QString::fromUtf8(text).toUtf8();
}

void ProviderParse::into(ProviderDocument &document, const QByteArray &text, int depth)
{
    try {
        repairedInto(document, text, depth);
    } catch (const TextRefused &) {
        const QByteArray replaced = withLoneSurrogatesReplaced(text);
        if (replaced == text)
            throw;
        repairedInto(document, replaced, depth);
    }
}

void ProviderParse::repairedInto(ProviderDocument &document, const QByteArray &text, int depth)
{
    QByteArray repaired;
    bool read = false;
    try {
        read = utf8Into(document, text, depth);
        if (!read) {
            repaired = repairedUtf8(text);
            read = utf8Into(document, repaired, depth);
        }
    } catch (const std::range_error &) {
        try {
            read = utf8Into(document, withWideNumbersAsReals(repaired.isNull() ? text : repaired), depth);
        } catch (const std::range_error &) {
            throw std::runtime_error("JSON syntax error: number out of range");
        }
    }
    if (!read) // repaired text is valid UTF-8
        throw std::runtime_error("JSON syntax error: malformed UTF-8");
}

bool ProviderParse::utf8Into(ProviderDocument &document, const QByteArray &text, int depth)
{
    std::unique_ptr<simdjson::dom::parser> &parser = parserFor(depth);
    const bool padded = text.capacity() - text.size() >= qsizetype(simdjson::SIMDJSON_PADDING);
    const auto result = parser->parse_into_document(document.document, text.constData(), size_t(text.size()), !padded);
    if (parser->capacity() > keptCapacity)
        parser = newParser(depth);
    switch (result.error()) {
    case simdjson::SUCCESS:
        break;
    case simdjson::UTF8_ERROR:
        return false;
    case simdjson::NUMBER_ERROR:
        throw std::range_error("JSON number out of range");
    case simdjson::STRING_ERROR:
        throw TextRefused(std::string("JSON syntax error: ") + simdjson::error_message(result.error()));
    default:
        throw std::runtime_error(std::string("JSON syntax error: ") + simdjson::error_message(result.error()));
    }
    document.root = result.value_unsafe();
    return true;
}

} // namespace zelto
