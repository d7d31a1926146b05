#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>

namespace zelto::testing {

class FakeHttpServer;

// Serves a PNG of the given size at path: a gradient from colour to its darker shade, so
// screenshots tell pictures apart and show that one has loaded.
void routePicture(FakeHttpServer &server, const QByteArray &path, const QColor &colour, QSize size);

} // namespace zelto::testing
