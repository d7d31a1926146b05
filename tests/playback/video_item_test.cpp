// The video item on a real display (Xvfb with Mesa's software OpenGL): the picture reaches the
// window, also when the stream was opened before the item's first frame, the subtitles are
// drawn over it, and tearing down in either order is safe.
#include "common/event_bound.h"
#include "common/task_wait.h"
#include "common/wait_for.h"
#include "engine/wake_lock.h"
#include "media_server.h"
#include "playback/engine.h"
#include "playback/mpv/mpv_player.h"
#include "playback/video/native_display.h"
#include "playback/video/screen_awake.h"
#include "playback/video/video_item.h"
#include "test_media.h"

#include <QImage>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Registers the statically linked QML module, so "import ZeltoTV.Playback" in the component
// sources resolves.
Q_IMPORT_QML_PLUGIN(ZeltoTV_PlaybackPlugin)

using namespace zelto;
using namespace zelto::testing;

namespace {

constexpr int bound = eventBoundMs;

// A channel may differ by up to 59, so encoded and scaled colours still count as red, blue, black
// or white.
bool near(QRgb pixel, QColor expected)
{
    return qAbs(qRed(pixel) - expected.red()) < 60 && qAbs(qGreen(pixel) - expected.green()) < 60 &&
           qAbs(qBlue(pixel) - expected.blue()) < 60;
}

// The 4:3 pattern in a 640x360 window: 480 wide and centred, black bars left and right.
bool showsPattern(const QImage &shot)
{
    // The grab may be larger than 640x360 on a scaled screen; at 1280 wide the scale is 2 and each
    // logical point doubles.
    const qreal scale = shot.width() / 640.0;
    const auto at = [&](int x, int y) { return shot.pixel(qRound(x * scale), qRound(y * scale)); };
    // A 4:3 picture 360 high is 480 wide, spanning x 80 to 560: the first four points fall in the
    // red upper and blue lower halves, the last two in the bars, which must be black, not the
    // green window.
    return near(at(320, 90), Qt::red) && near(at(320, 270), Qt::blue) && near(at(100, 20), Qt::red) &&
           near(at(540, 340), Qt::blue) && near(at(40, 180), Qt::black) && near(at(600, 180), Qt::black);
}

int whitePixelsNearTheBottom(const QImage &shot)
{
    int white = 0;
    // Only the lowest quarter is counted, rows 270 to 359 in a 360 high grab; the subtitled file's
    // plain blue holds no white, so only text counts.
    for (int y = shot.height() * 3 / 4; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x)
            white += near(shot.pixel(x, y), Qt::white) ? 1 : 0;
    }
    return white;
}

// Each test gets a new QML window with a VideoItem filling it, a new engine whose player the item
// draws, and a server over the test media folder.
class VideoOutput : public ::testing::Test
{
protected:
    // OpenGL has to be chosen before any window is made; TestMedia::get throws here once for the
    // suite if the media was not built.
    static void SetUpTestSuite()
    {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        TestMedia::get();
    }

    void SetUp() override
    {
        QQmlComponent component(&qml);
        component.setData("import QtQuick\nimport ZeltoTV.Playback 1.0\n"
                          "Window { width: 640; height: 360; color: 'green'\n"
                          "  VideoItem { objectName: 'video'; anchors.fill: parent } }",
                          QUrl());
        window.reset(qobject_cast<QQuickWindow *>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        item = window->findChild<VideoItem *>("video");
        ASSERT_TRUE(item);
        engine = Engine::create(EngineKind::zelto, false);
        // The null audio output lets the tests run without a sound device.
        engine->player()->setPropertyAsync("ao", QStringLiteral("null"));
        item->setPlayer(engine->player());
    }

    void TearDown() override
    {
        // Taken while the engine still exists; the window goes before the engine, and the wait
        // fails if the player is never deleted.
        const QPointer<MpvPlayer> player = engine ? engine->player() : nullptr;
        window.reset();
        engine.reset();
        EXPECT_TRUE(waitFor([&] { return player.isNull(); }, bound));
    }

    QImage shot() const { return window->grabWindow(); }

    QQmlEngine qml;
    std::unique_ptr<QQuickWindow> window;
    QPointer<VideoItem> item;
    std::unique_ptr<Engine> engine;
    MediaServer server{TestMedia::get().folder()};
};

TEST_F(VideoOutput, ShowsThePictureFittedOnBlackWhenOpenedBeforeTheFirstFrame)
{
    // The open starts before the window is shown, so the item's first frame comes while a stream
    // is being opened.
    RunningTask<void> open(engine->open(server.url(TestMedia::get().patternName())));
    window->show();
    open.result(bound);
    awaitTask(engine->play());
    QImage last;
    EXPECT_TRUE(waitFor(
        [&] {
            last = shot();
            return showsPattern(last);
        },
        bound));
    // Every request libmpv made, the playlist or file and each byte range, must carry the app's
    // User-Agent.
    EXPECT_TRUE(server.allRequestsHadUserAgent("ZeltoTV-App/1.2.10"));
    // The last grab is saved to the temp folder, so the failing picture can be inspected.
    if (::testing::Test::HasFailure())
        last.save(QDir::tempPath() + "/video_item_test.png");
}

TEST_F(VideoOutput, DrawsTheSubtitlesOverThePicture)
{
    // At 1.5 the text is large enough to leave more than 200 white pixels at the bottom.
    item->setSubtitleScale(1.5);
    window->show();
    awaitTask(engine->open(server.url(TestMedia::get().subtitledName())));
    awaitTask(engine->selectSub("1"));
    awaitTask(engine->play());
    // The subtitle text arriving first shows the track is live; the pixel check then shows it is
    // drawn onto the picture.
    ASSERT_TRUE(waitFor([&] { return item->subtitleText() == "Hello subtitle"; }, bound));
    EXPECT_TRUE(waitFor([&] { return whitePixelsNearTheBottom(shot()) > 200; }, bound));
    awaitTask(engine->selectSub("off"));
    // With subtitles off no white pixel may be left in the bottom quarter.
    EXPECT_TRUE(waitFor([&] { return whitePixelsNearTheBottom(shot()) == 0; }, bound));
}

// Stands in for the platform's wake lock.
class HeldFlag : public WakeLock
{
public:
    void setHeld(bool on) override { held = on; }
    bool held = false;
};

TEST_F(VideoOutput, KeepsTheScreenAwakeOnlyWhilePlaying)
{
    auto lock = std::make_shared<HeldFlag>();
    ScreenAwake::setLock(lock);
    window->show();
    awaitTask(engine->open(server.url(TestMedia::get().clipName())));
    // Opening leaves the player paused, which must not claim the screen.
    EXPECT_FALSE(lock->held); // opened paused
    awaitTask(engine->play());
    EXPECT_TRUE(waitFor([&] { return lock->held; }, bound));
    awaitTask(engine->pause());
    EXPECT_TRUE(waitFor([&] { return !lock->held; }, bound));
    awaitTask(engine->play());
    EXPECT_TRUE(waitFor([&] { return lock->held; }, bound));
    // Reaching the end of the 4 s clip releases the lock without a pause.
    EXPECT_TRUE(waitFor([&] { return !lock->held; }, bound)); // the 4 s clip ends

    awaitTask(engine->seek(0));
    awaitTask(engine->play());
    ASSERT_TRUE(waitFor([&] { return lock->held; }, bound));
    // Disposing while playing must let go too, as the video item loses its player.
    engine->dispose(); // as a player that closes by a failure
    EXPECT_TRUE(waitFor([&] { return !lock->held; }, bound));
    ScreenAwake::setLock(nullptr);
}

TEST_F(VideoOutput, TearsDownInEitherOrder)
{
    window->show();
    awaitTask(engine->open(server.url(TestMedia::get().clipName())));
    awaitTask(engine->play());
    ASSERT_TRUE(waitFor([&] { return engine->started(); }, bound));

    // The engine goes while its item still draws, and the item goes while the player stops.
    const QPointer<MpvPlayer> first = engine->player();
    // Both the player and the item must be deleted within the bound, the item through deleteLater
    // while the player stops.
    engine->dispose();
    item->deleteLater();
    EXPECT_TRUE(waitFor([&] { return first.isNull() && item.isNull(); }, bound));

    // The window goes first, then the engine.
    QQmlComponent component(&qml);
    // This item is made without a window and put into the existing one.
    component.setData("import ZeltoTV.Playback 1.0\nVideoItem { width: 640; height: 360 }", QUrl());
    auto *second = qobject_cast<VideoItem *>(component.create());
    ASSERT_TRUE(second);
    second->setParentItem(window->contentItem());
    engine = Engine::create(EngineKind::zelto, false);
    second->setPlayer(engine->player());
    awaitTask(engine->open(server.url(TestMedia::get().clipName())));
    awaitTask(engine->play());
    ASSERT_TRUE(waitFor([&] { return engine->started(); }, bound));
    // The window goes while playing, before the engine is disposed; TearDown then finds no window
    // and waits for the player.
    window.reset();
    engine->dispose();
}

// Hardware decoding reaches OpenGL through the X server the window is on.
TEST(NativeDisplayOnX11, IsTheApplicationsDisplay)
{
    // Under X11 the application's display kind is x11 with a non-null handle for OpenGL to use.
    const NativeDisplay display = NativeDisplay::ofApplication();
    EXPECT_EQ(display.kind, NativeDisplay::Kind::x11);
    EXPECT_NE(display.handle, nullptr);
}

} // namespace
