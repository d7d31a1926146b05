#pragma once

#include "sources/m3u/span.h"

#include <string>
#include <vector>

namespace zelto {

// Many short texts kept as UTF-8 one after the other in one block, by number: one allocation
// instead of one per text, decoded only when one is asked for.
class M3uTexts
{
public:
    void reserve(size_t count, size_t bytes);
    void append(Span text);
    Span at(size_t index) const;
    QString textAt(size_t index) const { return toText(at(index)); }
    size_t size() const { return m_ends.size(); }

private:
    std::string m_bytes;
    std::vector<quint32> m_ends;
};

} // namespace zelto
