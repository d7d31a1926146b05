#pragma once

#include <QtGlobal>
#include <optional>

namespace zelto {

// The start position of an open is applied a second time as one seek, when the media's
// duration first exceeds it: the position to seek to, which is then no longer pending.
std::optional<qint64> takeStartSeek(std::optional<qint64> &pendingStartMs, qint64 durationMs);

} // namespace zelto
