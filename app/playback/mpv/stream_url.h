#pragma once

#include <QString>
#include <optional>

namespace zelto {

// Whether text is a stream address of a scheme that players may open: http, https, udp, rtp,
// rtsp or rtmp. libmpv opens av://, edl://, memory:// and plain paths by itself, whatever
// its protocol list says, so the scheme is read exactly as libmpv reads it.
bool isStreamUrl(const QString &text);

// The folder of the files that ship with the app (the intro clip).
QString bundledAssetsDir();

// What libmpv may be given for text: a stream address unchanged, or a file of the bundled
// assets as a file URL; nothing for anything else.
std::optional<QString> mpvPlayableUrl(const QString &text);

} // namespace zelto
