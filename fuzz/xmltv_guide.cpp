// The guide reader on any document, plain or gzip: kept entries are sorted, lie in the window and
// belong to wanted channels; the same document read whole, fed in small pieces (with the entry
// cap or a small one) or gzipped in one or two members gives the same guide; gzip fails only
// with the reader's own error, and the reader's inflater fails where zlib's does and gives the
// guide of the text that zlib's gives.
//
// Input: a choice byte, the wanted channel ids separated by ",", a NUL, then the document.
#include "fuzz_kit.h"
#include "sources/xmltv/parse.h"
#include "sources/xmltv/xmltv_gzip.h"

#include <QDateTime>
#include <limits>
#include <optional>
#include <string>
#include <zlib.h>

using namespace zelto;
using zelto::fuzz::check;

namespace {

constexpr qint64 cap = 1 << 24;
const XmltvWindow everything{std::numeric_limits<qint64>::min() / 2, std::numeric_limits<qint64>::max() / 2};
// One day around the seeds' times.
const XmltvWindow oneDay{QDateTime::fromString("2024-03-01T06:00:00Z", Qt::ISODate).toMSecsSinceEpoch(),
                         QDateTime::fromString("2024-03-02T06:00:00Z", Qt::ISODate).toMSecsSinceEpoch()};

QByteArray gzipped(Span plain)
{
    z_stream z{};
    deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&z, uLong(plain.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.data()));
    z.avail_in = uInt(plain.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

// The text of gzip data as zlib inflates it, member after member, with anything after the last
// ignored: the reference for the reader's own inflater. Nothing when zlib fails or the text
// would pass cap.
std::optional<std::string> inflatedByZlib(Span compressed, qint64 cap)
{
    z_stream z{};
    inflateInit2(&z, 16 + MAX_WBITS);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.data()));
    z.avail_in = uInt(compressed.size());
    std::string text;
    int status = Z_OK;
    while (status == Z_OK && qint64(text.size()) <= cap) {
        char room[16 * 1024];
        z.next_out = reinterpret_cast<Bytef *>(room);
        z.avail_out = sizeof room;
        status = inflate(&z, Z_NO_FLUSH); // Z_BUF_ERROR once cut-off data gives nothing more
        text.append(room, sizeof room - z.avail_out);
        if (status == Z_STREAM_END && XmltvGzip::isGzip({reinterpret_cast<const char *>(z.next_in), z.avail_in})) {
            inflateReset(&z);
            status = Z_OK;
        }
    }
    inflateEnd(&z);
    if (status != Z_STREAM_END || qint64(text.size()) > cap)
        return std::nullopt;
    return text;
}

XmltvGuide readText(Span text, const QSet<QByteArray> &wanted, XmltvWindow window,
                    size_t entryCap = XmltvScanner::entryCap)
{
    XmltvScanner scanner(wanted, window, entryCap);
    scanner.scan(text, true);
    return scanner.takeGuide();
}

// The document fed to one scanner piece by piece, as the gzip reader feeds it.
XmltvGuide readInPieces(Span document, const QSet<QByteArray> &wanted, XmltvWindow window, size_t pieceSize,
                        size_t entryCap = XmltvScanner::entryCap)
{
    XmltvScanner scanner(wanted, window, entryCap);
    std::string held;
    size_t fed = 0;
    do {
        const size_t piece = std::min(pieceSize, document.size() - fed);
        held.append(document.substr(fed, piece));
        fed += piece;
        const size_t done = scanner.scan(held, fed == document.size());
        check(done <= held.size(), "the scanner is done with at most what it was given");
        held.erase(0, done);
    } while (fed < document.size());
    check(held.empty(), "the last piece is done with whole");
    return scanner.takeGuide();
}

bool sameProgrammes(const QList<XmltvProgramme> &a, const QList<XmltvProgramme> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].title != b[i].title || a[i].description != b[i].description || a[i].startMs != b[i].startMs ||
            a[i].stopMs != b[i].stopMs)
            return false;
    }
    return true;
}

bool sameGuide(const XmltvGuide &a, const XmltvGuide &b)
{
    QStringList channels = a.channelIds();
    QStringList others = b.channelIds();
    channels.sort();
    others.sort();
    if (channels != others)
        return false;
    for (const QString &channel : channels) {
        if (!sameProgrammes(a.entriesOf(channel), b.entriesOf(channel)))
            return false;
    }
    return true;
}

void checkGuide(const XmltvGuide &guide, const QSet<QByteArray> &wanted, XmltvWindow window)
{
    qsizetype entries = 0;
    for (const QString &channel : guide.channelIds()) {
        check(!channel.isEmpty(), "a kept channel has an id");
        check(wanted.isEmpty() || wanted.contains(channel.toUtf8()), "only wanted channels are kept");
        const QList<XmltvProgramme> programmes = guide.entriesOf(channel);
        check(!programmes.isEmpty(), "a kept channel has entries");
        for (qsizetype i = 0; i < programmes.size(); ++i) {
            const XmltvProgramme &entry = programmes[i];
            check(i == 0 || programmes[i - 1].startMs <= entry.startMs, "a channel's entries are sorted by start");
            check(entry.stopMs >= window.fromMs && entry.startMs <= window.toMs, "kept entries overlap the window");
        }
        const qint64 now = programmes.front().startMs;
        for (const XmltvProgramme &entry : guide.upcoming(channel, now, 3))
            check(entry.stopMs > now, "upcoming entries end after now");
        check(guide.upcoming(channel, now, 3).size() <= 3, "upcoming gives at most the limit");
        entries += programmes.size();
    }
    check(entries == guide.entryCount(), "the count is the entries kept");
}

QSet<QByteArray> wantedOf(const QByteArray &list)
{
    QSet<QByteArray> wanted;
    for (const QByteArray &id : list.split(','))
        if (!id.isEmpty())
            wanted.insert(id);
    return wanted;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input input(data, size);
    const uint8_t choice = input.byte();
    const QSet<QByteArray> wanted = wantedOf(input.bytes());
    const Span document = input.rest();
    const XmltvWindow window = choice & 1 ? everything : oneDay;
    const QByteArray exact = QByteArray::fromRawData(document.data(), qsizetype(document.size()));

    XmltvGuide whole;
    bool failed = false;
    try {
        whole = parseXmltv(exact, wanted, window, cap);
    } catch (const XmltvGzipError &) {
        check(XmltvGzip::isGzip(document), "only gzip input fails");
        failed = true;
    }
    if (XmltvGzip::isGzip(document)) {
        const std::optional<std::string> text = inflatedByZlib(document, cap);
        check(failed == !text, "the reader's inflater fails where zlib's does");
        if (text)
            check(sameGuide(whole, readText(*text, wanted, window)), "gzip gives the guide of zlib's text");
    }
    if (failed)
        return 0;
    checkGuide(whole, wanted, window);
    if (XmltvGzip::isGzip(document))
        return 0;
    const size_t pieceSize = 1 + (choice >> 2);
    check(sameGuide(whole, readInPieces(document, wanted, window, pieceSize)), "pieces give the whole guide");
    // An entry cap within reach of the input: pieces skip what the whole document skips.
    const size_t smallCap = 64 + size_t(choice) * 4;
    check(sameGuide(readText(document, wanted, window, smallCap),
                    readInPieces(document, wanted, window, pieceSize, smallCap)),
          "pieces skip the entries past the cap that the whole document skips");
    const Span head = document.substr(0, document.size() * (choice >> 4) / 16);
    const QByteArray compressed =
        choice & 2 ? gzipped(head) + gzipped(document.substr(head.size())) : gzipped(document);
    check(sameGuide(whole, parseXmltv(compressed, wanted, window, cap)), "gzip gives the plain guide");
    if (!document.empty()) {
        bool refused = false;
        try {
            parseXmltv(gzipped(document), wanted, window, qint64(document.size()) - 1);
        } catch (const XmltvGzipError &) {
            refused = true;
        }
        check(refused, "gzip past the cap fails");
    }
    return 0;
}
