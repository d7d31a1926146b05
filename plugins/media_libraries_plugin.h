#pragma once

namespace zelto {

class PluginRegistrar;

// Before the first thread starts: glibc's heaps bounded to two. Otherwise glibc gives a thread
// that allocates while others do a heap of its own, up to eight per core, and keeps those heaps
// with what was freed in them after the thread ends, so that every player opened and closed
// leaves its decoding threads' megabytes behind. The bound holds only if it is set before
// glibc first makes a second heap.
void prepareMediaLibraries();

// Makes the process ready for libmpv: numbers in the C locale, since libmpv refuses to start
// under any other. The library itself is loaded with the first player.
void registerMediaLibrariesPlugin(PluginRegistrar &registrar);

} // namespace zelto
