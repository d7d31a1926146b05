/*
 * Gives read-only access to a JSON value that has one of two backings. One is a shared parsed
 * document plus a 16-byte copy of the parser's element handle. The other is a large container
 * whose elements ProviderWindows parses a window at a time on each walk. Every accessor asks
 * type() first and then branches: m_large goes through ProviderWindows::forEachChild or its runs,
 * while a document value iterates the parser's own arrays and objects. point() retargets a reused
 * value in place, which lets walks and lookup avoid making new values per element.
 */
#include "sources/json/provider_value.h"

#include "sources/json/provider_document.h"
#include "sources/json/provider_windows.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVarLengthArray>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zelto {

namespace dom = simdjson::dom;

// m_element is raw bytes of 16 aligned to 8, so memcpy in and out of it holds only while the
// parser's element stays trivially copyable and no larger.
static_assert(std::is_trivially_copyable_v<dom::element> && sizeof(dom::element) <= 16);

namespace {

// Copies the stored handle out into a real element before any parser call, rather than reading the
// byte array as one.
dom::element elementOf(const unsigned char *raw)
{
    dom::element element;
    std::memcpy(static_cast<void *>(&element), raw, sizeof element);
    return element;
}

// Keys of one row often share length and first letters ("stream_id", "stream_icon"); their last
// letters tell most apart before a full comparison.
bool sameKey(std::string_view key, std::string_view wanted)
{
    return key.size() == wanted.size() && (key.empty() || key.back() == wanted.back()) && key == wanted;
}

// Qt makes room for a character per byte: a text of many characters that take several bytes
// gives back what it does not use, so that a record keeps its text and not up to three times it.
QString qtText(std::string_view text)
{
    constexpr qsizetype keptUnused = 256;
    QString qt = QString::fromUtf8(text.data(), qsizetype(text.size()));
    if (qt.capacity() - qt.size() > keptUnused)
        qt.squeeze();
    return qt;
}

} // namespace

// The element pointer must address a parser element; its bytes are copied, so a pointer to a loop
// variable may be passed.
ProviderValue::ProviderValue(std::shared_ptr<const ProviderDocument> document, const void *element)
    : m_document(std::move(document))
{
    std::memcpy(m_element, element, sizeof(dom::element));
}

ProviderValue::ProviderValue(std::shared_ptr<const ProviderContainer> large) : m_large(std::move(large)) {}

ProviderValue ProviderValue::at(const void *element) const
{
    return ProviderValue(m_document, element);
}

// A large container reports only object or array from its own flag. A value with neither backing,
// as made by the default constructor, is null.
ProviderValue::Type ProviderValue::type() const
{
    if (m_large)
        return m_large->isObject() ? Type::object : Type::array;
    if (!m_document)
        return Type::null;
    switch (elementOf(m_element).type()) {
    case dom::element_type::ARRAY:
        return Type::array;
    case dom::element_type::OBJECT:
        return Type::object;
    case dom::element_type::INT64:
        return Type::integer;
    case dom::element_type::UINT64:
    case dom::element_type::DOUBLE:
        return Type::real; // a whole number beyond 64-bit signed reads as a real number
    case dom::element_type::STRING:
        return Type::string;
    case dom::element_type::BOOL:
        return Type::boolean;
    case dom::element_type::NULL_VALUE:
        break;
    }
    return Type::null;
}

// The loop never stops early, so with duplicate keys the last match stays in found. On a large
// object every window is parsed even after a match.
ProviderValue ProviderValue::operator[](std::string_view key) const
{
    if (!isObject())
        return {};
    ProviderValue found;
    if (m_large) {
        ProviderWindows::forEachChild(*m_large, [&](std::string_view name, const ProviderValue &value) {
            if (name == key)
                found = value;
        });
        return found;
    }
    for (const dom::key_value_pair member : dom::object(elementOf(m_element))) {
        if (member.key == key)
            found = at(&member.value);
    }
    return found;
}

// The shared pointer is assigned only when the document differs, so pointing a reused value at
// element after element of one document leaves the reference count untouched.
void ProviderValue::point(const std::shared_ptr<const ProviderDocument> &document, const void *element)
{
    if (m_document != document)
        m_document = document;
    if (m_large)
        m_large.reset();
    std::memcpy(m_element, element, sizeof(dom::element));
}

// Each wanted key shorter than 64 bytes sets the bit of its length. For example, "name" and
// "stream_id" set bits 4 and 9, so a member "epg" of length 3 is skipped unread. Keys of 64 bytes
// or more set no bit, and members that long are always compared.
void ProviderValue::lookup(std::span<const std::string_view> keys, std::span<ProviderValue> found) const
{
    Q_ASSERT(found.size() == keys.size());
    QVarLengthArray<bool, 16> seen(qsizetype(keys.size()), false);
    // Most members of a row are not wanted, and most of those are told apart by their length.
    std::uint64_t wantedLengths = 0;
    for (const std::string_view key : keys)
        wantedLengths |= key.size() < 64 ? std::uint64_t(1) << key.size() : 0;
    // A large object is walked with plain comparisons and no length filter, parsing each window as
    // it goes.
    if (m_large) {
        ProviderWindows::forEachChild(*m_large, [&](std::string_view name, const ProviderValue &value) {
            for (std::size_t i = 0; i < keys.size(); ++i) {
                if (name == keys[i]) {
                    found[i] = value;
                    seen[qsizetype(i)] = true;
                }
            }
        });
    } else if (isObject()) {
        for (const dom::key_value_pair member : dom::object(elementOf(m_element))) {
            if (member.key.size() < 64 && !(wantedLengths >> member.key.size() & 1))
                continue;
            for (std::size_t i = 0; i < keys.size(); ++i) {
                if (sameKey(member.key, keys[i])) {
                    found[i].point(m_document, &member.value);
                    seen[qsizetype(i)] = true;
                }
            }
        }
    }
    // Slots no key matched are reset to null, because found may still hold values pointed there
    // while reading an earlier row.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!seen[qsizetype(i)])
            found[i] = {};
    }
}

QList<ProviderValue> ProviderValue::elements() const
{
    QList<ProviderValue> out;
    if (!m_large)
        out.reserve(size());
    forEachElement([&out](const ProviderValue &element) { out.append(element); });
    return out;
}

void ProviderValue::forEachElement(const std::function<void(const ProviderValue &)> &visit) const
{
    if (m_large) {
        ProviderWindows::forEachChild(*m_large,
                                      [&visit](std::string_view, const ProviderValue &element) { visit(element); });
        return;
    }
    // One value is repointed at each element, so visit sees a value that only holds its content
    // until the next step.
    ProviderValue current;
    if (isArray()) {
        for (const dom::element element : dom::array(elementOf(m_element))) {
            current.point(m_document, &element);
            visit(current);
        }
    } else if (isObject()) {
        for (const dom::key_value_pair member : dom::object(elementOf(m_element))) {
            current.point(m_document, &member.value);
            visit(current);
        }
    }
}

void ProviderValue::forEachObject(const std::function<void(const ProviderValue &)> &visit) const
{
    forEachElement([&visit](const ProviderValue &element) {
        if (element.isObject())
            visit(element);
    });
}

qsizetype ProviderValue::size() const
{
    // A large container is counted from the element counts of its runs, without parsing any
    // window.
    if (m_large) {
        qsizetype count = 0;
        for (const ProviderRun &run : m_large->runs)
            count += run.elements;
        return count;
    }
    if (isArray())
        return qsizetype(dom::array(elementOf(m_element)).size());
    if (isObject())
        return qsizetype(dom::object(elementOf(m_element)).size());
    return 0;
}

QList<QPair<QString, ProviderValue>> ProviderValue::members() const
{
    QList<QPair<QString, ProviderValue>> out;
    if (m_large && isObject()) {
        ProviderWindows::forEachChild(*m_large, [&out](std::string_view key, const ProviderValue &value) {
            out.append({qtText(key), value});
        });
    } else if (isObject()) {
        for (const dom::key_value_pair member : dom::object(elementOf(m_element)))
            out.append({qtText(member.key), at(&member.value)});
    }
    return out;
}

QString ProviderValue::string() const
{
    return type() == Type::string ? qtText(utf8()) : QString();
}

std::string_view ProviderValue::utf8() const
{
    return type() == Type::string ? std::string_view(elementOf(m_element)) : std::string_view();
}

qint64 ProviderValue::integer() const
{
    return type() == Type::integer ? qint64(int64_t(elementOf(m_element))) : 0;
}

size_t ProviderValue::batchSize()
{
    return ProviderWindows::batchSize();
}

// A value that is not large becomes a single run in slot 0 whose elements are walked, since single
// is false. batchRead(1) then joins that one slot.
void ProviderValue::readRuns(const std::function<void(size_t, const ProviderRows &)> &read,
                             const std::function<void(size_t)> &batchRead) const
{
    if (m_large) {
        ProviderWindows::readRuns(*m_large, read, batchRead);
        return;
    }
    read(0, ProviderRows(*this, false));
    batchRead(1);
}

qsizetype ProviderValue::heldBytes() const
{
    if (m_large)
        return m_large->body.size();
    if (!m_document)
        return 0;
    // A document holds 8 bytes of tape and 5/3 bytes of texts for each byte it was made for.
    return qsizetype(m_document->document.capacity() * 29 / 3);
}

double ProviderValue::real() const
{
    switch (type()) {
    case Type::integer:
        return double(integer());
    case Type::real: {
        const dom::element element = elementOf(m_element);
        // A whole number above the signed 64-bit range is held as UINT64, which type() reports as
        // real. It is read as unsigned before widening to double.
        return element.is_uint64() ? double(uint64_t(element)) : double(element);
    }
    default:
        return 0;
    }
}

bool ProviderValue::boolean() const
{
    return type() == Type::boolean && bool(elementOf(m_element));
}

QJsonValue ProviderValue::toJsonValue() const
{
    switch (type()) {
    case Type::null:
        return QJsonValue::Null;
    case Type::boolean:
        return boolean();
    case Type::integer:
        return integer();
    case Type::real:
        return real();
    case Type::string:
        return string();
    case Type::array: {
        QJsonArray array;
        // Conversion recurses through elements(), so a large list parses all of its windows to
        // build the Qt array.
        for (const ProviderValue &element : elements())
            array.append(element.toJsonValue());
        return array;
    }
    case Type::object: {
        QJsonObject object;
        // QJsonObject::insert replaces an existing key, so among duplicate keys the last one wins,
        // as with operator[].
        for (const auto &[key, value] : members())
            object.insert(key, value.toJsonValue());
        return object;
    }
    }
    return {};
}

} // namespace zelto
