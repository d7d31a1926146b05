#pragma once

#include <QtGlobal>
#include <functional>
#include <optional>

namespace zelto::testing {

// The most heap that work held at once beyond what was held when it began, on every thread, as
// the sanitizers' allocator counts it; none in a build without them (the test then skips). It
// shows what a reader keeps or needs with an input of a few MiB, where a wall-clock or resident
// memory figure would say nothing.
std::optional<qint64> heapPeakOf(const std::function<void()> &work);
// The heap that work left held beyond what was held when it began, counted the same way.
std::optional<qint64> heapKeptBy(const std::function<void()> &work);

inline constexpr const char *heapNotCounted = "the heap is counted only in the sanitizer build";

} // namespace zelto::testing
