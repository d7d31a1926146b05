#pragma once

#include "sources/m3u/span.h"

#include <string>
#include <vector>

namespace zelto {

// Many short texts kept as UTF-8 one after the other, by number: a few blocks instead of one
// allocation per text, decoded only when one is asked for. A full block stays where it is and
// the next one is as large as all before it, so growing copies nothing.
class M3uTexts
{
public:
    void reserve(size_t count, size_t bytes);
    void append(Span text);
    Span at(size_t index) const;
    QString textAt(size_t index) const { return toText(at(index)); }
    size_t size() const { return m_ends.size(); }

private:
    struct Block {
        size_t start; // position of its first byte among all texts
        std::string bytes;
    };

    std::vector<Block> m_blocks;
    std::vector<quint32> m_ends; // position after each text among all texts
};

} // namespace zelto
