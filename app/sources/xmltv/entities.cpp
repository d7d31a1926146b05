/*
 * Copies XML text while decoding the five predefined entities in a single pass from left to right.
 */
#include "sources/xmltv/entities.h"

namespace zelto {

void appendEntitiesDecoded(Span raw, std::string &out)
{
    static constexpr struct {
        Span entity;
        char replacement;
    } entities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&amp;", '&'}};
    size_t pos = 0;
    // Each '&' is copied and then overwritten when an entity starts there. Scanning resumes after
    // the entity, so decoded text is never read again, and a bare '&' stays as it is.
    for (size_t amp = raw.find('&'); amp != Span::npos; amp = raw.find('&', pos)) {
        out.append(raw.data() + pos, amp - pos);
        pos = amp + 1;
        out.push_back('&');
        for (const auto &e : entities) {
            if (raw.substr(amp, e.entity.size()) == e.entity) {
                out.back() = e.replacement;
                pos = amp + e.entity.size();
                break;
            }
        }
    }
    out.append(raw.data() + pos, raw.size() - pos);
}

} // namespace zelto
