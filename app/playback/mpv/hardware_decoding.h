#pragma once

#include <QString>

namespace zelto {

// The hwdec option of a player: "auto-safe" where hardware decoding is wanted and the machine
// has a device that one of libmpv's safe hardware decoders can open, "no" otherwise. Without
// such a device libmpv would try every decoder again at each open, and fail, before it
// decodes in software: a few milliseconds of every first picture spent for nothing.
QString hardwareDecodingMode(bool wanted);

// Whether a device folder (/dev on Linux) holds a device of the decoders that "auto-safe"
// tries there: a DRM node (VA-API, Mesa's VDPAU), an NVIDIA device (NVDEC, VDPAU) or the
// Raspberry Pi's video core (MMAL).
bool hardwareDecoderDeviceIn(const QString &devices);

// Points hardwareDecodingMode at another device folder; empty for the machine's own. For tests.
void setHardwareDeviceFolder(const QString &devices);

} // namespace zelto
