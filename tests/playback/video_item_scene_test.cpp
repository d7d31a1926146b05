// The video item on a scene graph that is not OpenGL: no picture, no crash, and a message that
// says why.
#include "common/event_bound.h"
#include "common/wait_for.h"
#include "playback/engine.h"
#include "playback/video/native_display.h"
#include "playback/video/video_item.h"

#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

using zelto::testing::waitFor;

using namespace zelto;

namespace {

// The messages about the scene graph.
QStringList &captured()
{
    // The handler is a plain function, so the messages it keeps live here.
    static QStringList messages;
    return messages;
}

// Only messages mentioning "scene graph" are kept; every other message is dropped while this
// handler is installed.
void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.contains(QLatin1String("scene graph")))
        captured().append(message);
}

TEST(VideoItemScene, SaysWhenTheSceneGraphIsNotOpenGL)
{
    // The backend must be chosen before the window exists, since a window takes it when made; it
    // is reset to the default below for later tests.
    QQuickWindow::setSceneGraphBackend(QStringLiteral("software"));
    QQuickWindow window;
    window.resize(320, 180);
    const std::unique_ptr<Engine> engine = Engine::create(EngineKind::zelto, false);
    VideoItem item(window.contentItem());
    item.setSize({320, 180});
    item.setPlayer(engine->player());

    int frames = 0;
    QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { ++frames; });
    captured().clear();
    // Installed just before show, so the first frame's message is caught, and swapped back after
    // both waits.
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    window.show();
    const bool drawn = waitFor([&] { return frames > 0 && !captured().isEmpty(); }, zelto::testing::eventBoundMs);
    // A second frame forced by update() must come without a second message, which proves it is not
    // said on every frame.
    const int firstFrames = frames;
    item.update();
    const bool redrawn = waitFor([&] { return frames > firstFrames; }, zelto::testing::eventBoundMs);
    qInstallMessageHandler(previous);
    QQuickWindow::setSceneGraphBackend(QString());

    ASSERT_TRUE(drawn && redrawn);
    EXPECT_EQ(captured().size(), 1) << "said once, not every frame";
    EXPECT_TRUE(captured().first().contains("needs the OpenGL scene graph")) << captured().first().toStdString();
    engine->dispose();
}

// Without a windowing system the application has no native display to hand to hardware decoding.
TEST(NativeDisplayOffscreen, IsNone)
{
    EXPECT_EQ(NativeDisplay::ofApplication().kind, NativeDisplay::Kind::none);
}

} // namespace
