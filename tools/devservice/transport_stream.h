#pragma once

#include <QByteArray>
#include <QHash>

namespace zelto::demo {

// MPEG-TS segments of a looped clip, played again on a later pass of the loop: every clock
// reference and time stamp moves on by the time the earlier passes took and every continuity
// counter by the packets they held, so that the passes follow each other as one unbroken
// stream, as a channel that is really on air.
namespace transport_stream {

// Packets that carry a payload, by packet id: what each pass moves the counters on by.
QHash<int, int> payloadPackets(const QByteArray &stream);

// The stream with its times later by `ticks` of the 90 kHz clock and its counters on by
// `counterShift` (by packet id; ids not named stay).
QByteArray shifted(QByteArray stream, qint64 ticks, const QHash<int, int> &counterShift);

} // namespace transport_stream

} // namespace zelto::demo
