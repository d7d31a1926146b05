#include "sources/json/provider_json.h"

#include "sources/json/provider_document.h"

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include <qcorofuture.h>

namespace zelto {

namespace {

// One parser per thread: its buffers grow to the largest body and are reused.
simdjson::dom::parser &threadParser()
{
    thread_local simdjson::dom::parser parser;
    return parser;
}

// The largest document of a dropped answer, kept for the next parse: its memory is already
// mapped, and mapping fresh memory costs more than the parse of a large list itself.
struct SpareDocument {
    std::mutex mutex;
    std::unique_ptr<ProviderDocument> document;
};

SpareDocument &spare()
{
    static auto *kept = new SpareDocument; // never destroyed: answers may outlive static objects
    return *kept;
}

void keepAsSpare(ProviderDocument *dropped)
{
    std::unique_ptr<ProviderDocument> document(dropped);
    SpareDocument &kept = spare();
    const std::lock_guard lock(kept.mutex);
    if (!kept.document || kept.document->document.capacity() < document->document.capacity())
        kept.document.swap(document);
}

// Large bodies take the spare; small ones get a small document of their own and leave it.
std::shared_ptr<ProviderDocument> newDocument(qsizetype bodySize)
{
    std::unique_ptr<ProviderDocument> document;
    if (ProviderJson::decodesInWorker(bodySize)) {
        SpareDocument &kept = spare();
        const std::lock_guard lock(kept.mutex);
        document.swap(kept.document);
    }
    if (!document)
        document = std::make_unique<ProviderDocument>();
    return std::shared_ptr<ProviderDocument>(document.release(), keepAsSpare);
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

// The body with every whole number too wide for 64 bits written as a real number ("…0.0"), so
// that the parser reads it as the nearest double, as Qt's reader would.
QByteArray withWideNumbersAsReals(const QByteArray &body)
{
    QByteArray out;
    out.reserve(body.size() + 16);
    const char *p = body.constData();
    const char *const end = p + body.size();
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

// The body with every lone surrogate escape inside its texts written as U+FFFD, as a reader
// that takes them and then writes UTF-8 gives them.
QByteArray withLoneSurrogatesReplaced(const QByteArray &body)
{
    QByteArray out;
    out.reserve(body.size());
    const char *p = body.constData();
    const char *const end = p + body.size();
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

// Starts decoder in a background worker; a failure comes back as its text.
template <typename T, typename Decoder>
QFuture<std::variant<T, std::string>> startInWorker(const QByteArray &body, Decoder decoder)
{
    return QtConcurrent::run([body, decoder]() -> std::variant<T, std::string> {
        try {
            return decoder(body);
        } catch (const std::exception &error) {
            return std::string(error.what());
        }
    });
}

// The worker's result, or its failure thrown here. The future is a named local: GCC 12 destroys
// temporaries of a co_await expression twice.
template <typename T, typename Decoder> QCoro::Task<T> inWorker(QByteArray body, Decoder decoder)
{
    QFuture<std::variant<T, std::string>> future = startInWorker<T>(body, decoder);
    std::variant<T, std::string> outcome = co_await future;
    if (auto *error = std::get_if<std::string>(&outcome))
        throw std::runtime_error(*error);
    co_return std::get<T>(outcome);
}

} // namespace

QByteArray ProviderJson::repairedUtf8(const QByteArray &body)
{
    return QString::fromUtf8(body).toUtf8();
}

std::optional<ProviderValue> ProviderJson::parseUtf8(const QByteArray &body)
{
    auto document = newDocument(body.size());
    const bool padded = body.capacity() - body.size() >= qsizetype(simdjson::SIMDJSON_PADDING);
    const auto result =
        threadParser().parse_into_document(document->document, body.constData(), size_t(body.size()), !padded);
    switch (result.error()) {
    case simdjson::SUCCESS:
        break;
    case simdjson::UTF8_ERROR:
        return std::nullopt;
    case simdjson::NUMBER_ERROR:
        throw std::range_error("JSON number out of range");
    case simdjson::STRING_ERROR:
        throw TextRefused(std::string("JSON syntax error: ") + simdjson::error_message(result.error()));
    default:
        throw std::runtime_error(std::string("JSON syntax error: ") + simdjson::error_message(result.error()));
    }
    document->root = result.value_unsafe();
    return ProviderValue(document, &document->root);
}

ProviderValue ProviderJson::parseWideNumbers(const QByteArray &body)
{
    try {
        return parseUtf8(withWideNumbersAsReals(body)).value();
    } catch (const std::range_error &) {
        throw std::runtime_error("JSON syntax error: number out of range");
    }
}

ProviderValue ProviderJson::parse(const QByteArray &body)
{
    try {
        return parseRepaired(body);
    } catch (const TextRefused &) {
        const QByteArray replaced = withLoneSurrogatesReplaced(body);
        if (replaced == body)
            throw;
        return parseRepaired(replaced);
    }
}

ProviderValue ProviderJson::parseRepaired(const QByteArray &body)
{
    QByteArray repaired;
    try {
        if (auto value = parseUtf8(body))
            return *value;
        repaired = repairedUtf8(body);
        return parseUtf8(repaired).value();
    } catch (const std::range_error &) {
        return parseWideNumbers(repaired.isNull() ? body : repaired);
    }
}

QCoro::Task<ProviderValue> ProviderJson::parseBody(QByteArray body)
{
    if (!decodesInWorker(body.size()))
        co_return parse(body);
    co_return co_await inWorker<ProviderValue>(body, &ProviderJson::parse);
}

} // namespace zelto
