#pragma once

// What every fuzz target shares: the entry libFuzzer calls, a check that stops the run on a
// broken invariant, and a reader that cuts one input into the several values a target needs.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace zelto::fuzz {

// Stops the run (libFuzzer keeps the input as a finding) when an invariant does not hold.
inline void check(bool holds, const char *invariant)
{
    if (holds)
        return;
    std::fprintf(stderr, "invariant broken: %s\n", invariant);
    std::abort();
}

// The input read front to back: single bytes for choices, and texts that end at a NUL byte (or
// at the end of the input), so that a seed stays readable as text.
class Input
{
public:
    Input(const uint8_t *data, size_t size) : m_rest(reinterpret_cast<const char *>(data), size) {}

    bool atEnd() const { return m_rest.empty(); }
    // The next byte, 0 at the end.
    uint8_t byte()
    {
        if (m_rest.empty())
            return 0;
        const auto value = static_cast<uint8_t>(m_rest.front());
        m_rest.remove_prefix(1);
        return value;
    }
    // Bytes up to the next NUL (which is consumed) or to the end.
    std::string_view part()
    {
        const size_t end = m_rest.find('\0');
        const std::string_view found = m_rest.substr(0, end);
        m_rest.remove_prefix(end == std::string_view::npos ? m_rest.size() : end + 1);
        return found;
    }
    QByteArray bytes() { return toBytes(part()); }
    QString text() { return QString::fromUtf8(bytes()); }
    // Everything not read yet.
    std::string_view rest()
    {
        const std::string_view all = m_rest;
        m_rest = {};
        return all;
    }

    static QByteArray toBytes(std::string_view bytes) { return QByteArray(bytes.data(), qsizetype(bytes.size())); }

private:
    std::string_view m_rest;
};

} // namespace zelto::fuzz
