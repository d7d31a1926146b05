#include "sources/m3u/texts.h"

#include <algorithm>

namespace zelto {

namespace {

constexpr size_t firstBlockBytes = 64 * 1024;

} // namespace

void M3uTexts::reserve(size_t count, size_t bytes)
{
    m_ends.reserve(count);
    if (m_blocks.empty())
        m_blocks.push_back({0, {}});
    Block &last = m_blocks.back();
    last.bytes.reserve(last.bytes.size() + bytes);
}

void M3uTexts::append(Span text)
{
    const size_t end = m_ends.empty() ? 0 : m_ends.back();
    if (m_blocks.empty() || m_blocks.back().bytes.capacity() - m_blocks.back().bytes.size() < text.size()) {
        m_blocks.push_back({end, {}});
        m_blocks.back().bytes.reserve(std::max({firstBlockBytes, end, text.size()}));
    }
    m_blocks.back().bytes.append(text);
    m_ends.push_back(quint32(end + text.size()));
}

Span M3uTexts::at(size_t index) const
{
    const size_t start = index == 0 ? 0 : m_ends[index - 1];
    const size_t length = m_ends[index] - start;
    // The last block that begins at or before the text holds it whole (an empty text lies at the
    // end of one block or the start of the next, either is right).
    const auto block = std::prev(std::upper_bound(m_blocks.begin(), m_blocks.end(), start,
                                                  [](size_t at, const Block &b) { return at < b.start; }));
    return Span(block->bytes).substr(start - block->start, length);
}

} // namespace zelto
