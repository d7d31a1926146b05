#include "sources/xmltv/xmltv_gzip.h"

#include <algorithm>
#include <isa-l/igzip_lib.h>

namespace zelto {

namespace {

// Header flags that gzip leaves reserved; a member that sets one is refused as damaged.
constexpr unsigned char reservedFlags = 0xE0;

} // namespace

XmltvGzip::XmltvGzip(Span compressed, qint64 maxOutput)
    : m_state(std::make_unique<inflate_state>()), m_maxOutput(maxOutput)
{
    isal_inflate_init(m_state.get());
    startMember(compressed);
}

XmltvGzip::~XmltvGzip() = default;

bool XmltvGzip::isGzip(Span data)
{
    return data.size() > 2 && static_cast<unsigned char>(data[0]) == 0x1F &&
           static_cast<unsigned char>(data[1]) == 0x8B;
}

void XmltvGzip::startMember(Span member)
{
    if (member.size() > 3 && (static_cast<unsigned char>(member[3]) & reservedFlags))
        throw XmltvGzipError("damaged gzip data");
    isal_inflate_reset(m_state.get());
    m_state->crc_flag = ISAL_GZIP; // header and trailer read, the checksum and length checked
    m_state->next_in = reinterpret_cast<uint8_t *>(const_cast<char *>(member.data()));
    m_state->avail_in = static_cast<uint32_t>(member.size());
}

size_t XmltvGzip::read(char *out, size_t room)
{
    // One byte past the cap is enough to know that it was passed.
    room = static_cast<size_t>(std::min<qint64>(static_cast<qint64>(room), m_maxOutput - m_produced + 1));
    inflate_state &state = *m_state;
    state.next_out = reinterpret_cast<uint8_t *>(out);
    state.avail_out = static_cast<uint32_t>(room);
    while (!m_ended && state.avail_out > 0) {
        if (isal_inflate(&state) != ISAL_DECOMP_OK)
            throw XmltvGzipError("damaged gzip data");
        if (state.block_state == ISAL_BLOCK_FINISH) {
            // Another member may follow; anything else after the data is ignored.
            const Span rest(reinterpret_cast<const char *>(state.next_in), state.avail_in);
            if (isGzip(rest))
                startMember(rest);
            else
                m_ended = true;
        } else if (state.avail_in == 0 && state.avail_out > 0) {
            throw XmltvGzipError("gzip data cut off");
        }
    }
    const size_t written = room - state.avail_out;
    m_produced += static_cast<qint64>(written);
    if (m_produced > m_maxOutput)
        throw XmltvGzipError("inflated guide too large");
    return written;
}

} // namespace zelto
