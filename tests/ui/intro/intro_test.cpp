#include "common/event_bound.h"
#include "common/fake_clock.h"
#include "common/task_wait.h"
#include "common/wait_for.h"
#include "engine/messenger.h"
#include "playback/desktop_window.h"
#include "playback/mpv/mpv_player.h"
#include "playback/mpv/stream_url.h"
#include "playback/video/video_item.h"
#include "screen_harness.h"
#include "settings/memory_preference_store.h"
#include "settings/settings.h"
#include "settings/translations.h"
#include "settings/translator.h"
#include "ui/intro/intro.h"
#include "ui/intro/intro_screen.h"
#include "ui/navigator/navigator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace zelto::testing {
namespace {

constexpr int bound = eventBoundMs;
const QString pageUrl = QStringLiteral("qrc:/qt/qml/ZeltoTV/ui/intro/IntroPage.qml");

// The host's side of the window channel: every full-screen request succeeds.
struct FakeWindowHost {
    Messenger messenger;
    QList<bool> calls;

    FakeWindowHost()
    {
        messenger.setHandler("zeltotv/window", [this](const MethodCall &call) {
            calls.append(call.arguments.toBool());
            return MethodResult::success(call.arguments.toBool());
        });
        DesktopWindow::setMessenger(&messenger);
    }
    // Full screen is process-wide: the next case starts out of it, as a run of the app does.
    ~FakeWindowHost()
    {
        awaitTask(DesktopWindow::setFullScreen(false));
        DesktopWindow::setMessenger(nullptr);
    }
};

QString asset(const QString &name)
{
    return bundledAssetsDir() + QLatin1Char('/') + name;
}

// The clips this test makes, named after its process: test processes run side by side, and one
// must not read a clip that another is writing.
QString madeClip(const char *name)
{
    return asset(QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(QLatin1String(name)));
}

bool isGold(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) > 150 && qGreen(pixel) < 230 && qBlue(pixel) < 80;
}

// The logo mark's gold tile in the middle of a shot.
bool showsTheMark(const QImage &shot)
{
    int gold = 0;
    for (int y = shot.height() / 3; y < shot.height() * 2 / 3; ++y) {
        for (int x = shot.width() / 3; x < shot.width() * 2 / 3; ++x)
            gold += isGold(shot.pixel(x, y)) ? 1 : 0;
    }
    return gold > shot.width() * shot.height() / 100;
}

// The intro over a home page in a window of its own, on fake time, with the setting on.
class IntroTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ScreenHarness::drawWithOpenGl();
        // A clip that plays on for longer than any test, one that is no video at all.
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                "testsrc=size=320x240:rate=10:duration=40", "-c:v", "libx264", "-preset", "ultrafast",
                                madeClip("long.mp4")});
        ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0) << ffmpeg.readAllStandardError().data();
        QFile broken(madeClip("broken.mp4"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray(4096, 'z'));
    }
    static void TearDownTestSuite()
    {
        QFile::remove(madeClip("long.mp4"));
        QFile::remove(madeClip("broken.mp4"));
    }

    IntroTest()
    {
        PreferenceStore::setShared(prefs);
        awaitTask(Settings::load());
        home = screen.loadPage("import QtQuick\nItem { objectName: \"home\" }");
    }
    ~IntroTest() override
    {
        Settings::unload();
        PreferenceStore::setShared(nullptr);
    }

    // Opens the intro page on a clip of the assets folder; the task ends when the page closed.
    RunningTask<QVariant> openPage(const QString &source)
    {
        return RunningTask<QVariant>(Navigator::of(home)->open(pageUrl, {{"source", source}}));
    }
    IntroScreen *page() const { return qobject_cast<IntroScreen *>(screen.find("introScreen")); }
    // The page has faded in: it takes taps from now on.
    bool pageIsIn() const { return page() && page()->isVisible() && page()->opacity() == 1; }
    // Holds the open page's clip at its start and waits until its player has said where the
    // clip stands; what the player reports after that comes from the test.
    bool holdAtTheStart() const
    {
        MpvPlayer *player = page() ? page()->player() : nullptr;
        if (!player)
            return false;
        QSignalSpy reports(player, &MpvPlayer::propertyChanged);
        player->setPropertyAsync("pause", true);
        const auto placed = [&] {
            return std::any_of(reports.cbegin(), reports.cend(), [](const QList<QVariant> &report) {
                return report.at(0).toByteArray() == "time-pos" && report.at(1).isValid();
            });
        };
        return waitFor(placed, bound) && waitFor([&] { return pageIsIn(); }, bound);
    }
    static QString screenshotPath(const QString &name)
    {
        QDir().mkpath(ZELTO_SCREENSHOTS);
        return QStringLiteral(ZELTO_SCREENSHOTS "/") + name;
    }

    FakeClock clock;
    std::shared_ptr<MemoryPreferenceStore> prefs = std::make_shared<MemoryPreferenceStore>();
    FakeWindowHost host;
    ScreenHarness screen{{640, 360}};
    QQuickItem *home = nullptr;
};

TEST_F(IntroTest, IsDueBeforeEveryMovieButOnlyTheFirstLiveChannelWhileTheSettingIsOn)
{
    const struct {
        const char *step;
        bool on;
        bool live;
        bool due;
        bool playsLive;
    } steps[] = {
        {"a movie", true, false, true, false},
        {"the first live channel", true, true, true, true},
        {"the next live channel", true, true, false, false},
        {"a movie after it", true, false, true, false},
        {"a movie with the setting off", false, false, false, false},
        {"a live channel with the setting off", false, true, false, false},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        awaitTask(Settings::setIntro(s.on));
        EXPECT_EQ(Intro::due(s.live), s.due);
        if (s.playsLive)
            awaitTask(Intro::play(nullptr, true)); // counts as played, with or without a screen
    }
}

TEST_F(IntroTest, TheBundledClipPlaysToItsEndOnBlackAndLeavesTheWindowInFullScreen)
{
    RunningTask<void> play(Intro::play(home, false));
    ASSERT_TRUE(waitFor([&] { return pageIsIn(); }, bound));
    EXPECT_TRUE(screen.waitForFocus("introScreen"));
    EXPECT_TRUE(waitFor([&] { return host.calls == QList<bool>{true}; }, eventBoundMs));
    EXPECT_TRUE(waitFor([&] { return showsTheMark(screen.window().grabWindow()); }, bound)) << "the logo mark shows";
    const QImage shot = screen.window().grabWindow();
    EXPECT_EQ(qGray(shot.pixel(20, 20)), 0) << "on black";
    shot.save(screenshotPath("intro_playing.png"));

    play.result(bound); // the clock stood still: neither the cap nor a skip ended it
    EXPECT_EQ(page(), nullptr);
    EXPECT_TRUE(DesktopWindow::full()) << "the player that follows goes on in full screen";
    EXPECT_EQ(host.calls, QList<bool>{true});
}

TEST_F(IntroTest, SkippingWorksOnlyFrom1200MillisecondsOnByKeyTapOrButton)
{
    for (const char *way : {"key", "tap", "button"}) {
        SCOPED_TRACE(way);
        RunningTask<QVariant> shown = openPage(madeClip("long.mp4"));
        ASSERT_TRUE(waitFor([&] { return pageIsIn(); }, bound));
        ASSERT_TRUE(screen.waitForFocus("introScreen"));
        const QPoint middle(320, 180);
        clock.advance(IntroScreen::skipAfterMs - 1);
        screen.click(Qt::Key_Space);
        screen.click(Qt::Key_Down);
        QTest::mouseClick(&screen.window(), Qt::LeftButton, {}, middle);
        QCoreApplication::processEvents();

        ASSERT_TRUE(page()) << "nothing skips in the first 1.2 s";
        EXPECT_FALSE(page()->ended());
        EXPECT_FALSE(screen.item("introSkip")->isVisible());

        clock.advance(1);
        EXPECT_TRUE(screen.item("introSkip")->isVisible());
        screen.repeat(Qt::Key_Space);
        EXPECT_FALSE(page()->ended()) << "a repeat is no key press";
        if (QLatin1String(way) == "key") {
            screen.press(Qt::Key_Return);
        } else if (QLatin1String(way) == "tap") {
            QTest::mouseClick(&screen.window(), Qt::LeftButton, {}, middle);
        } else {
            QQuickItem *button = screen.item("introSkip");
            QTest::mouseClick(&screen.window(), Qt::LeftButton, {},
                              button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        }
        shown.result(bound);
        EXPECT_TRUE(waitFor([&] { return page() == nullptr; }, bound));
    }
}

// Photographs the skip button in every language into the build folder, for a look.
TEST_F(IntroTest, SkipButtonScreenshotsInEveryLanguage)
{
    I18nTranslator::install(&screen.engine());
    RunningTask<QVariant> shown = openPage(madeClip("long.mp4"));
    ASSERT_TRUE(waitFor([&] { return pageIsIn(); }, bound));
    clock.advance(IntroScreen::skipAfterMs);
    for (const char *lang : {"tr", "en", "de", "da"}) {
        L::setLang(QString::fromLatin1(lang));
        EXPECT_EQ(screen.item("introSkip")->property("text").toString(), L::t("skip"));
        screen.waitForFrame();
        EXPECT_TRUE(screen.window().grabWindow().save(screenshotPath(QStringLiteral("intro_skip_%1.png").arg(lang))));
    }
    page()->skip();
    shown.result(bound);
}

TEST_F(IntroTest, TwelveSecondsEndAClipThatPlaysOn)
{
    RunningTask<QVariant> shown = openPage(madeClip("long.mp4"));
    ASSERT_TRUE(waitFor([&] { return pageIsIn(); }, bound));
    clock.advance(IntroScreen::capMs - 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(page()->ended());
    clock.advance(1);
    EXPECT_TRUE(page()->ended());
    shown.result(bound);
}

TEST_F(IntroTest, AClipThatCannotBeOpenedClosesThePageAtOnce)
{
    const QString outside = QDir::temp().filePath("intro-outside.mp4");
    QFile::copy(asset("intro.mp4"), outside);
    for (const QString &source : {madeClip("broken.mp4"), asset("missing.mp4"), outside}) {
        SCOPED_TRACE(source.toStdString());
        RunningTask<QVariant> shown = openPage(source);
        shown.result(bound); // the clock stands still
    }
    QFile::remove(outside);
}

TEST_F(IntroTest, AnErrorEndsThePage2500MillisecondsLaterOnlyWhileTheClipIsStillAtItsStart)
{
    for (const bool movesOn : {false, true}) {
        SCOPED_TRACE(movesOn ? "the clip moves on" : "the clip stays at 0");
        RunningTask<QVariant> shown = openPage(madeClip("long.mp4"));
        ASSERT_TRUE(holdAtTheStart());
        const QPointer<IntroScreen> intro = page();
        emit intro->player()->fileEnded(true);
        if (movesOn)
            emit intro->player()->propertyChanged("time-pos", 0.4);
        clock.advance(IntroScreen::errorGraceMs - 1);
        QCoreApplication::processEvents();
        ASSERT_TRUE(intro);
        EXPECT_FALSE(intro->ended());
        clock.advance(1);
        ASSERT_TRUE(intro);
        EXPECT_EQ(intro->ended(), !movesOn);
        // A clip that plays on after an error runs to the cap.
        if (movesOn) {
            clock.advance(IntroScreen::capMs - IntroScreen::errorGraceMs);
            EXPECT_TRUE(!intro || intro->ended());
        }
        shown.result(bound);
    }
}

TEST_F(IntroTest, ACompletionBeforeTheClipHasMovedDoesNotEndThePage)
{
    RunningTask<QVariant> shown = openPage(madeClip("long.mp4"));
    ASSERT_TRUE(holdAtTheStart());
    IntroScreen *intro = page();
    emit intro->player()->fileEnded(false);
    EXPECT_FALSE(intro->ended());
    // Once the clip has moved on, its completion ends the page.
    emit intro->player()->propertyChanged("time-pos", 0.1);
    emit intro->player()->fileEnded(false);
    EXPECT_TRUE(intro->ended());
    shown.result(bound);
}

} // namespace
} // namespace zelto::testing
