/*
 * Paints a diagonal gradient from colour to a darker shade into an RGB32 image and encodes it as
 * PNG in memory once. It then registers a GET route on the fake server that answers every request
 * for path with those same bytes and an image/png type.
 */
#include "common/picture_route.h"

#include "fakes/fake_http_server.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace zelto::testing {

void routePicture(FakeHttpServer &server, const QByteArray &path, const QColor &colour, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, colour);
    gradient.setColorAt(1, colour.darker(300));
    painter.fillRect(image.rect(), gradient);
    // The painter must end before the image is saved, so that every fill has reached the image.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The lambda holds its own copy of the encoded bytes, so the route keeps answering after this
    // function returns.
    server.route("GET", path, [bytes](const RecordedRequest &) {
        ScriptedReply reply;
        reply.body = bytes;
        reply.headers = {{"Content-Type", "image/png"}};
        return reply;
    });
}

} // namespace zelto::testing
