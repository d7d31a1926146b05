#include "sources/xmltv/xmltv_gzip.h"

#include <algorithm>
#include <zlib.h>

namespace zelto {

namespace {

constexpr int gzipOnly = 16 + MAX_WBITS;

} // namespace

XmltvGzip::XmltvGzip(Span compressed, qint64 maxOutput) : m_stream(std::make_unique<z_stream>()), m_maxOutput(maxOutput)
{
    if (inflateInit2(m_stream.get(), gzipOnly) != Z_OK)
        throw XmltvGzipError("cannot start inflating");
    m_stream->next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.data()));
    m_stream->avail_in = static_cast<uInt>(compressed.size());
}

XmltvGzip::~XmltvGzip()
{
    inflateEnd(m_stream.get());
}

bool XmltvGzip::isGzip(Span data)
{
    return data.size() > 2 && static_cast<unsigned char>(data[0]) == 0x1F &&
           static_cast<unsigned char>(data[1]) == 0x8B;
}

size_t XmltvGzip::read(char *out, size_t room)
{
    // One byte past the cap is enough to know that it was passed.
    room = static_cast<size_t>(std::min<qint64>(static_cast<qint64>(room), m_maxOutput - m_produced + 1));
    z_stream &z = *m_stream;
    z.next_out = reinterpret_cast<Bytef *>(out);
    z.avail_out = static_cast<uInt>(room);
    while (!m_ended && z.avail_out > 0) {
        const int status = inflate(&z, Z_NO_FLUSH);
        if (status == Z_STREAM_END) {
            // Another member may follow; anything else after the data is ignored.
            const Span rest(reinterpret_cast<const char *>(z.next_in), z.avail_in);
            if (isGzip(rest))
                inflateReset(&z);
            else
                m_ended = true;
        } else if (status != Z_OK) {
            throw XmltvGzipError(z.avail_in == 0 ? "gzip data cut off" : "damaged gzip data");
        }
    }
    const size_t written = room - z.avail_out;
    m_produced += static_cast<qint64>(written);
    if (m_produced > m_maxOutput)
        throw XmltvGzipError("inflated guide too large");
    return written;
}

} // namespace zelto
