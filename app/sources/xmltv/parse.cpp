#include "sources/xmltv/parse.h"

#include "sources/xmltv/xmltv_gzip.h"

#include <cstring>
#include <vector>

namespace zelto {

namespace {

// Inflated text is scanned in pieces of this size, small enough to stay in the cache.
constexpr size_t pieceBytes = 256 * 1024;

void scanGzip(Span compressed, qint64 maxInflated, XmltvScanner &scanner)
{
    XmltvGzip gzip(compressed, maxInflated);
    std::vector<char> buffer(pieceBytes);
    size_t held = 0; // bytes at the front not yet done with
    while (!gzip.atEnd()) {
        // An entry longer than the room left makes the buffer grow, so each byte is scanned
        // a bounded number of times however long the entry; the scanner lets go of an entry
        // past its cap, so the buffer stays within twice the cap and a piece.
        if (buffer.size() - held < pieceBytes / 2)
            buffer.resize(buffer.size() * 2);
        held += gzip.read(buffer.data() + held, buffer.size() - held);
        const size_t done = scanner.scan(Span(buffer.data(), held), gzip.atEnd());
        std::memmove(buffer.data(), buffer.data() + done, held - done);
        held -= done;
    }
}

} // namespace

XmltvGuide parseXmltv(const QByteArray &document, const QSet<QByteArray> &wanted, XmltvWindow window,
                      qint64 maxInflated)
{
    const Span bytes(document.constData(), size_t(document.size()));
    XmltvScanner scanner(wanted, window);
    if (XmltvGzip::isGzip(bytes))
        scanGzip(bytes, maxInflated, scanner);
    else
        scanner.scan(bytes, true);
    return scanner.takeGuide();
}

} // namespace zelto
