// The provider JSON decoder on any body: it fails only with a runtime error, reads every body
// that Qt's writer makes, agrees with Qt's reader wherever both read the body, reads a body in
// windows as it reads it whole, finds members one by one as in one pass, and gives every value
// the same text as the Qt form of it does.
#include "sources/json/provider_json.h"
#include "fuzz_kit.h"
#include "sources/values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zelto;
using zelto::fuzz::check;

namespace {

// A whole number written as a real ("7.0") keeps its form only in ProviderValue: Qt's number
// type cannot tell it apart.
bool sameTextExpected(const ProviderValue &value)
{
    return value.type() != ProviderValue::Type::real || value.real() != std::trunc(value.real());
}

// Qt keeps a lone surrogate of an escape, the decoder reads it as U+FFFD.
QString withoutLoneSurrogates(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (pair)
            ++i;
        else if (text[i].isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

// Keys that differ only in a lone surrogate are one key once it reads as U+FFFD, and Qt's
// object no longer tells which of them came last.
bool hasLoneSurrogateKeys(const QJsonValue &value)
{
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        return std::any_of(array.begin(), array.end(), [](const QJsonValue &v) { return hasLoneSurrogateKeys(v); });
    }
    if (!value.isObject())
        return false;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (withoutLoneSurrogates(it.key()) != it.key() || hasLoneSurrogateKeys(it.value()))
            return true;
    }
    return false;
}

// An object's members by key, through QString keys: Qt 6.4 finds a key it read from JSON text
// by comparing its UTF-8 with the UTF-16 asked for, and misses equal keys that hold non-ASCII
// characters past their first 32 bytes or so.
QMap<QString, QJsonValue> membersByKey(const QJsonObject &object)
{
    QMap<QString, QJsonValue> members;
    for (auto it = object.begin(); it != object.end(); ++it)
        members.insert(it.key(), it.value());
    return members;
}

// Equal values, numbers by value: Qt keeps a whole double that fits 64 bits as an integer, which
// its == tells apart from the same double.
bool sameJson(const QJsonValue &a, const QJsonValue &b)
{
    if (a.isDouble() && b.isDouble())
        return a.toDouble() == b.toDouble();
    if (a.isString() && b.isString())
        return withoutLoneSurrogates(a.toString()) == withoutLoneSurrogates(b.toString());
    if (a.type() != b.type())
        return false;
    if (a.isArray()) {
        const QJsonArray x = a.toArray();
        const QJsonArray y = b.toArray();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (!sameJson(x[i], y[i]))
                return false;
        }
        return true;
    }
    if (a.isObject()) {
        const QMap<QString, QJsonValue> x = membersByKey(a.toObject());
        const QMap<QString, QJsonValue> y = membersByKey(b.toObject());
        if (x.size() != y.size())
            return false;
        for (auto i = x.cbegin(), j = y.cbegin(); i != x.cend(); ++i, ++j) {
            if (i.key() != j.key() || !sameJson(i.value(), j.value()))
                return false;
        }
        return true;
    }
    return a == b;
}

// Two decoded values alike in every part, members in the same order.
bool sameValue(const ProviderValue &a, const ProviderValue &b)
{
    if (a.type() != b.type() || s(a) != s(b) || a.size() != b.size())
        return false;
    if (a.isObject()) {
        const auto x = a.members();
        const auto y = b.members();
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (x[i].first != y[i].first || !sameValue(x[i].second, y[i].second))
                return false;
        }
        return true;
    }
    const QList<ProviderValue> x = a.elements();
    const QList<ProviderValue> y = b.elements();
    for (qsizetype i = 0; i < x.size(); ++i) {
        if (!sameValue(x[i], y[i]))
            return false;
    }
    return true;
}

// The body read where it lies in windows of a few bytes, as a large answer is: it fails when
// the whole parse fails, and otherwise gives the same value, and its objects read in runs are
// the ones a walk visits.
void checkWindows(const QByteArray &body, const std::optional<ProviderValue> &whole)
{
    for (const qsizetype window : {1, 2, 7, 64}) {
        for (const int levels : {1, 3}) {
            std::optional<ProviderValue> windowed;
            try {
                windowed = ProviderJson::parse(body, ProviderLimits{0, window, levels});
            } catch (const std::runtime_error &) {
            }
            check(windowed.has_value() == whole.has_value(), "windows read what the whole parse reads");
            if (!whole)
                continue;
            check(sameValue(*windowed, *whole), "windows give the value of the whole parse");
            QList<ProviderValue> walked;
            windowed->forEachObject([&walked](const ProviderValue &row) { walked.append(row); });
            const QList<ProviderValue> read = windowed->readObjects<ProviderValue>([](const ProviderRows &run) {
                QList<ProviderValue> rows;
                run.forEachObject([&rows](const ProviderValue &row) { rows.append(row); });
                return rows;
            });
            check(read.size() == walked.size(), "runs hold the objects a walk visits");
            for (qsizetype i = 0; i < read.size(); ++i)
                check(sameValue(read[i], walked[i]), "runs hold the objects a walk visits");
        }
    }
}

void checkValue(const ProviderValue &value, int depth)
{
    if (sameTextExpected(value))
        check(s(value) == s(value.toJsonValue()), "a value's text is that of its Qt form");
    check(img(value).isEmpty() || img(value) == s(value), "an image address is the value's text");
    check(value.elements().size() == value.size(), "size counts the elements");
    if (depth > 8)
        return;
    if (value.isObject()) {
        std::vector<std::string> names;
        for (const auto &member : value.members())
            names.push_back(member.first.toStdString());
        names.push_back("\x01missing");
        std::vector<std::string_view> keys(names.begin(), names.end());
        std::vector<ProviderValue> found(keys.size());
        value.lookup(keys, found);
        for (size_t i = 0; i < keys.size(); ++i)
            check(found[i].toJsonValue() == value[keys[i]].toJsonValue(), "one pass finds what one by one finds");
    }
    value.forEachElement([depth](const ProviderValue &element) { checkValue(element, depth + 1); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    QJsonParseError error;
    const QJsonDocument qt = QJsonDocument::fromJson(ProviderJson::repairedUtf8(body), &error);
    ProviderValue value;
    if (qt.isArray() || qt.isObject()) {
        // Qt's reader is laxer than JSON (".5", raw control characters), but what it writes is
        // JSON and must be read.
        try {
            ProviderJson::parse(qt.toJson(QJsonDocument::Compact));
        } catch (const std::runtime_error &) {
            check(false, "a body that Qt writes is read");
        }
    }
    try {
        value = ProviderJson::parse(body);
    } catch (const std::runtime_error &) {
        checkWindows(body, std::nullopt);
        return 0;
    }
    checkWindows(body, value);
    if (qt.isArray() || qt.isObject()) {
        const QJsonValue expected = qt.isArray() ? QJsonValue(qt.array()) : QJsonValue(qt.object());
        check(hasLoneSurrogateKeys(expected) || sameJson(value.toJsonValue(), expected),
              "the decoded value is the one Qt reads");
    }
    checkValue(value, 0);
    return 0;
}
