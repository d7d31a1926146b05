#pragma once

#include "playback/engine.h"

#include <QImage>
#include <QMetaObject>
#include <memory>

namespace zelto {

// One tile of the multi-view grid. It is idle while it has no engine; idle, it shows the
// frame it showed when it last stopped playing, or its channel's logo when it has none.
struct MultiViewTile {
    // Index into the screen's channels.
    int channel = 0;
    std::shared_ptr<Engine> engine;
    // The last start of this tile failed.
    bool failed = false;
    // The engine has not shown its first picture yet and the tile has not failed.
    bool loading = false;
    QImage lastFrame;
    QMetaObject::Connection engineWatch;
};

} // namespace zelto
