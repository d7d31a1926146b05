/*
 * Moves the clocks and counters of an MPEG-TS buffer in place, one 188-byte packet at a time. Only
 * packets that begin with the sync byte are touched. Any trailing bytes too few for a whole packet
 * are left as they are. There is no resynchronisation: a packet without the sync byte is stepped
 * over unchanged.
 */
#include "transport_stream.h"

namespace zelto::demo::transport_stream {

namespace {

constexpr int packetSize = 188;
constexpr char syncByte = 0x47;
constexpr qint64 timeWrap = qint64(1) << 33; // time stamps have 33 bits

using Byte = unsigned char;

struct Packet {
    const Byte *bytes;

    // The packet id is 13 bits, taken from the low five bits of byte 1 and all of byte 2.
    int id() const { return (bytes[1] & 0x1f) << 8 | bytes[2]; }
    bool startsUnit() const { return bytes[1] & 0x40; }
    bool hasAdaptation() const { return bytes[3] & 0x20; }
    bool hasPayload() const { return bytes[3] & 0x10; }
    // This returns -1 when there is no adaptation field, so the ">= 7" test in shiftPacket fails.
    int adaptationLength() const { return hasAdaptation() ? bytes[4] : -1; }
    int payloadStart() const { return 4 + (hasAdaptation() ? 1 + bytes[4] : 0); }
};

// The 33-bit base of a programme clock reference (its 27 MHz extension stays).
void shiftClockReference(Byte *pcr, qint64 ticks)
{
    // Takes 32 bits from bytes 0 to 3 plus the top bit of byte 4. The addition wraps at 2^33, so a
    // base of 2^33 - 10 moved by 20 ticks becomes 10.
    qint64 base = qint64(pcr[0]) << 25 | pcr[1] << 17 | pcr[2] << 9 | pcr[3] << 1 | pcr[4] >> 7;
    base = (base + ticks) % timeWrap;
    pcr[0] = Byte(base >> 25);
    pcr[1] = Byte(base >> 17);
    pcr[2] = Byte(base >> 9);
    pcr[3] = Byte(base >> 1);
    pcr[4] = Byte((base & 1) << 7 | (pcr[4] & 0x7f));
}

// A PTS or DTS field of five bytes, its marker bits kept.
void shiftTimeStamp(Byte *field, qint64 ticks)
{
    // The 33 bits are spread across the field: bits 32 to 30 in bits 3 to 1 of byte 0, then 15
    // bits in bytes 1 and 2, then 15 bits in bytes 3 and 4. The lowest bit of bytes 0, 2 and 4 is
    // a marker.
    qint64 stamp =
        qint64((field[0] >> 1) & 7) << 30 | field[1] << 22 | (field[2] >> 1) << 15 | field[3] << 7 | field[4] >> 1;
    stamp = (stamp + ticks) % timeWrap;
    // The mask 0xf1 keeps the four prefix bits and the marker of byte 0. Bytes 2 and 4 get their
    // marker set again.
    field[0] = Byte((field[0] & 0xf1) | ((stamp >> 30) & 7) << 1);
    field[1] = Byte(stamp >> 22);
    field[2] = Byte(((stamp >> 15) & 0x7f) << 1 | 1);
    field[3] = Byte(stamp >> 7);
    field[4] = Byte((stamp & 0x7f) << 1 | 1);
}

// The time stamps of a PES header at the start of a payload of `size` bytes.
void shiftPesHeader(Byte *pes, int size, qint64 ticks)
{
    const bool startCode = size >= 9 && pes[0] == 0 && pes[1] == 0 && pes[2] == 1;
    const Byte stream = startCode ? pes[3] : 0;
    const bool audioOrVideo = stream == 0xbd || (stream >= 0xc0 && stream <= 0xef);
    if (!audioOrVideo)
        return;
    // The size checks keep the reads of PTS and DTS inside the packet's payload.
    const int stamps = pes[7] >> 6; // 2: PTS, 3: PTS and DTS
    if (stamps >= 2 && size >= 14)
        shiftTimeStamp(pes + 9, ticks);
    if (stamps == 3 && size >= 19)
        shiftTimeStamp(pes + 14, ticks);
}

void shiftPacket(Byte *bytes, qint64 ticks, const QHash<int, int> &counterShift)
{
    const Packet packet{bytes};
    // The adaptation field needs a flags byte and six bytes of PCR, so its length must be at least
    // 7. Bit 0x10 of the flags byte says a PCR is present.
    if (packet.adaptationLength() >= 7 && (bytes[5] & 0x10))
        shiftClockReference(bytes + 6, ticks);
    const int start = packet.payloadStart();
    // When start reaches packetSize, the adaptation field fills the packet and there is no payload
    // to read.
    if (packet.startsUnit() && packet.hasPayload() && start < packetSize)
        shiftPesHeader(bytes + start, packetSize - start, ticks);
    if (packet.hasPayload())
        bytes[3] = Byte((bytes[3] & 0xf0) | ((bytes[3] + counterShift.value(packet.id())) & 0x0f));
}

} // namespace

QHash<int, int> payloadPackets(const QByteArray &stream)
{
    QHash<int, int> counts;
    const Byte *bytes = reinterpret_cast<const Byte *>(stream.constData());
    for (qsizetype at = 0; at + packetSize <= stream.size(); at += packetSize) {
        const Packet packet{bytes + at};
        if (bytes[at] == syncByte && packet.hasPayload())
            counts[packet.id()] += 1;
    }
    return counts;
}

// stream is taken by value, so the caller's buffer is left unchanged and the shifted copy is
// returned.
QByteArray shifted(QByteArray stream, qint64 ticks, const QHash<int, int> &counterShift)
{
    Byte *bytes = reinterpret_cast<Byte *>(stream.data());
    for (qsizetype at = 0; at + packetSize <= stream.size(); at += packetSize)
        if (bytes[at] == syncByte)
            shiftPacket(bytes + at, ticks, counterShift);
    return stream;
}

} // namespace zelto::demo::transport_stream
