#include "sources/m3u/texts.h"

namespace zelto {

void M3uTexts::reserve(size_t count, size_t bytes)
{
    m_ends.reserve(count);
    m_bytes.reserve(bytes);
}

void M3uTexts::append(Span text)
{
    m_bytes.append(text);
    m_ends.push_back(quint32(m_bytes.size()));
}

Span M3uTexts::at(size_t index) const
{
    const quint32 start = index == 0 ? 0 : m_ends[index - 1];
    return Span(m_bytes).substr(start, m_ends[index] - start);
}

} // namespace zelto
