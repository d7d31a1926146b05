#pragma once

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace zelto {

struct ProviderDocument;
struct ProviderContainer;
class ProviderRows;

// A read-only JSON value of a decoded provider answer. Copies share the document; object members
// keep the provider's order, and whole numbers stay apart from real numbers ("7" and "7.0"). A
// list or object of a large answer is read where it lies in the answer's body: walking it parses
// its elements a few at a time (see ProviderLimits).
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
    // The objects among elements() read in runs, readRun(run) making the records of each, and
    // the runs' records joined in order. A large answer's runs are read by several background
    // workers at once (readRun must be safe for that); any other value is one run read here.
    template <typename T> QList<T> readObjects(const std::function<QList<T>(const ProviderRows &run)> &readRun) const;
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

    // A large list or object read where it lies: each walk parses its elements, work for a
    // background worker when the answer is large.
    bool isLarge() const { return bool(m_large); }
    // About how much memory the value keeps: its parsed document, or a large answer's body.
    qsizetype heldBytes() const;

private:
    friend class ProviderJson;
    friend class ProviderWindows;
    ProviderValue(std::shared_ptr<const ProviderDocument> document, const void *element);
    explicit ProviderValue(std::shared_ptr<const ProviderContainer> large);
    // read(i, run) for each run of a batch, at once in background workers for a large value
    // (i counts within the batch), then batchRead(count) on this thread, batch after batch.
    void readRuns(const std::function<void(size_t, const ProviderRows &)> &read,
                  const std::function<void(size_t)> &batchRead) const;
    // The most runs of one batch.
    static size_t batchSize();
    ProviderValue at(const void *element) const;
    // Makes this the given element of the owner's document.
    void point(const std::shared_ptr<const ProviderDocument> &document, const void *element);

    std::shared_ptr<const ProviderDocument> m_document;
    std::shared_ptr<const ProviderContainer> m_large;
    alignas(8) unsigned char m_element[16] = {}; // the parser's own element handle
};

// A run of a list's elements, which one worker reads.
class ProviderRows
{
public:
    // visit with each element of the run that is an object, in order.
    void forEachObject(const std::function<void(const ProviderValue &)> &visit) const
    {
        if (!m_single)
            m_elements.forEachObject(visit);
        else if (m_elements.isObject())
            visit(m_elements);
    }

private:
    friend class ProviderValue;
    friend class ProviderWindows;
    // The elements of a list or object, or the one element.
    ProviderRows(ProviderValue elements, bool single) : m_elements(std::move(elements)), m_single(single) {}

    ProviderValue m_elements;
    bool m_single;
};

template <typename T>
QList<T> ProviderValue::readObjects(const std::function<QList<T>(const ProviderRows &run)> &readRun) const
{
    QList<T> records;
    std::vector<QList<T>> batch;
    const auto read = [&batch, &readRun](size_t run, const ProviderRows &rows) {
        // Slots made before the batch starts: each worker writes only its own.
        batch[run] = readRun(rows);
    };
    const auto join = [&batch, &records](size_t runs) {
        for (size_t run = 0; run < runs; ++run)
            records.append(std::move(batch[run]));
        batch.assign(batch.size(), {});
    };
    batch.resize(batchSize());
    readRuns(read, join);
    return records;
}

} // namespace zelto
