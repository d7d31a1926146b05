#pragma once

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace zelto {

struct ProviderDocument;

// A read-only JSON value of a decoded provider answer. Copies share the document; object members
// keep the provider's order, and whole numbers stay apart from real numbers ("7" and "7.0").
class ProviderValue
{
public:
    enum class Type { null, boolean, integer, real, string, array, object };

    ProviderValue() = default; // null: also what an absent member gives
    // Copied, never moved from: a value shared by many waiters must stay whole for each of them.
    ProviderValue(const ProviderValue &) = default;
    ProviderValue &operator=(const ProviderValue &) = default;

    Type type() const;
    bool isNull() const { return type() == Type::null; }
    bool isObject() const { return type() == Type::object; }
    bool isArray() const { return type() == Type::array; }

    // The member of an object (the last of equal keys), null when absent or no object.
    ProviderValue operator[](std::string_view key) const;
    // Several members in one pass over the object: found[i] is what operator[](keys[i]) gives.
    // Values of the same answer in found are reused, which spares copying its owner per row.
    void lookup(std::span<const std::string_view> keys, std::span<ProviderValue> found) const;
    // Array elements, or an object's values, in order; empty for anything else.
    QList<ProviderValue> elements() const;
    // visit with each of elements() in turn, without building the list. The value passed is only
    // valid during its call; copy it to keep it.
    void forEachElement(const std::function<void(const ProviderValue &)> &visit) const;
    // visit with each of elements() that is an object: the rows of a list answer, visited
    // without a list of them.
    void forEachObject(const std::function<void(const ProviderValue &)> &visit) const;
    // How many elements() gives.
    qsizetype size() const;
    // An object's members in order; empty for anything else.
    QList<QPair<QString, ProviderValue>> members() const;

    QString string() const; // "" unless a text
    // The text as UTF-8, valid while a copy of this value lives; empty unless a text.
    std::string_view utf8() const;
    qint64 integer() const; // 0 unless a whole number
    double real() const;    // any number as a double, 0 otherwise
    bool boolean() const;   // false unless true

    // The value as Qt JSON (members sorted by key there).
    QJsonValue toJsonValue() const;

private:
    friend class ProviderJson;
    ProviderValue(std::shared_ptr<const ProviderDocument> document, const void *element);
    ProviderValue at(const void *element) const;
    // Makes this the given element of the owner's document.
    void point(const std::shared_ptr<const ProviderDocument> &document, const void *element);

    std::shared_ptr<const ProviderDocument> m_document;
    alignas(8) unsigned char m_element[16] = {}; // the parser's own element handle
};

} // namespace zelto
