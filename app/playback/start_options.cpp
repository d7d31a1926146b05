/*
 * Hands out the pending start position once, only while it lies before the duration, then clears
 * it.
 */
#include "playback/start_options.h"

namespace zelto {

std::optional<qint64> takeStartSeek(std::optional<qint64> &pendingStartMs, qint64 durationMs)
{
    if (!pendingStartMs || *pendingStartMs >= durationMs)
        return std::nullopt;
    const qint64 start = *pendingStartMs;
    pendingStartMs.reset();
    return start;
}

} // namespace zelto
