#pragma once

#include "sources/m3u/span.h"

#include <memory>
#include <stdexcept>

struct inflate_state;

namespace zelto {

class XmltvGzipError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Inflates gzip data piece by piece (several members one after the other are one stream), so
// that a large guide never has to be whole in memory. Fails with XmltvGzipError on damaged or
// cut-off data and as soon as the output would pass maxOutput bytes.
class XmltvGzip
{
public:
    XmltvGzip(Span compressed, qint64 maxOutput);
    ~XmltvGzip();

    static bool isGzip(Span data); // more than 2 bytes, beginning 0x1F 0x8B

    // Fills out[0, room) as far as the data goes and returns the number of bytes written.
    size_t read(char *out, size_t room);
    bool atEnd() const { return m_ended; }

private:
    void startMember(Span member);

    // ISA-L's inflater: it streams as zlib's does, at about three times the speed.
    std::unique_ptr<inflate_state> m_state;
    qint64 m_produced = 0;
    qint64 m_maxOutput;
    bool m_ended = false;
};

} // namespace zelto
