/*
 * Measures heap use through sanitizer allocation hooks. Each allocation adds its size to a
 * process-wide held count and may raise the peak, and each free subtracts the size the allocator
 * recorded. heapPeakOf reports the highest rise above the starting count while its work runs, and
 * heapKeptBy reports what is still held afterwards. Both return nullopt when no hooks could be
 * installed, and a mutex lets only one measure run at a time.
 */
#include "common/heap_peak.h"

#include <atomic>
#include <cstddef>
#include <mutex>

// The sanitizers' allocator interface, there only in their build.
extern "C" {
// Weak declarations resolve to null when no sanitizer runtime defines them, which hooksInstalled
// checks before calling.
__attribute__((weak)) int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void *, size_t),
                                                                    void (*free_hook)(const volatile void *));
__attribute__((weak)) size_t __sanitizer_get_allocated_size(const volatile void *pointer);
}

namespace zelto::testing {

namespace {

std::atomic<qint64> g_held{0};
std::atomic<qint64> g_peak{0};

void noteAllocation(const volatile void *, size_t size)
{
    // fetch_add returns the old value, so size is added once more to get the new total.
    const qint64 held = g_held.fetch_add(qint64(size), std::memory_order_relaxed) + qint64(size);
    qint64 peak = g_peak.load(std::memory_order_relaxed);
    // The loop retries only while this total beats the peak last seen; a failed exchange reloads
    // peak, so the largest total wins when threads race.
    while (held > peak && !g_peak.compare_exchange_weak(peak, held, std::memory_order_relaxed)) {
    }
}

void noteRelease(const volatile void *pointer)
{
    // The free hook gets no size, so the allocator is asked for the block's recorded size.
    g_held.fetch_sub(qint64(__sanitizer_get_allocated_size(pointer)), std::memory_order_relaxed);
}

// Hooks stay once installed: the counts run for the rest of the process.
bool hooksInstalled()
{
    // Evaluated once: both symbols must exist and the install must report success; initialising a
    // function-local static is thread-safe.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks && __sanitizer_get_allocated_size &&
                                  __sanitizer_install_malloc_and_free_hooks(noteAllocation, noteRelease) != 0;
    return installed;
}

// One measure at a time: the counts are the process's.
std::mutex g_measuring;

} // namespace

std::optional<qint64> heapPeakOf(const std::function<void()> &work)
{
    if (!hooksInstalled())
        return std::nullopt;
    const std::lock_guard lock(g_measuring);
    const qint64 start = g_held.load();
    // The peak restarts at the current level, so the result is the rise during work; 10 MB held at
    // the start and 14 MB at the highest point gives 4 MB.
    g_peak.store(start);
    work();
    // Allocations by other threads during work count too, because the counts cover the whole
    // process.
    return g_peak.load() - start;
}

std::optional<qint64> heapKeptBy(const std::function<void()> &work)
{
    if (!hooksInstalled())
        return std::nullopt;
    const std::lock_guard lock(g_measuring);
    const qint64 start = g_held.load();
    work();
    // A negative result means work freed more than it kept.
    return g_held.load() - start;
}

} // namespace zelto::testing
