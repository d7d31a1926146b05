// The screens as a viewer meets them, in the real QML module on the software scene graph (a
// machine without a graphics driver), with app time following real time:
//   - a still home screen over 10 s: frames drawn and processor time, on a television (the
//     banner's watch button has the focus, so the banner stays) and on a computer (the banner
//     turns once, after 9 s); no picture loads, as on a machine that is offline;
//   - the same home on a computer with every picture loaded, so that the banner's picture
//     zooms: at rest with the banner in view, and scrolled past the banner (nothing moves in
//     view, so it draws no frame);
//   - the live list of 16,000 channels while Down is held at 24 rows a second: the longest
//     frame, processor time, and whether the focus kept up with the keys.
// ZELTO_BENCH_SECONDS and ZELTO_BENCH_CHANNELS make the runs shorter (the tiny test run).
//
//   bench_screens [--gtest_filter=…]
#include "browse_fixture.h"
#include "live_fixture.h"
#include "report.h"
#include "screens/live/live_list_state.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace zelto::testing {
namespace {

constexpr int keyRepeatMs = 1000 / 24;

int setting(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

int measuredMs()
{
    return setting("ZELTO_BENCH_SECONDS", 10) * 1000;
}

struct Drawn {
    double ms = 0;
    int frames = 0;
    double cpuPercent = 0;
    double longestFrameMs = 0;
};

// Runs the event loop for ms of real time, moving app time on with it and calling tick every
// tickMs, while counting the frames the window draws, the longest time between two of them and
// the processor time of the whole program.
Drawn watch(QQuickWindow &window, FakeClock &clock, int ms, int tickMs = 20, const std::function<void()> &tick = {})
{
    Drawn drawn;
    QElapsedTimer elapsed;
    qint64 lastFrame = -1;
    const QMetaObject::Connection frames = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] {
        const qint64 now = elapsed.elapsed();
        if (lastFrame >= 0)
            drawn.longestFrameMs = std::max(drawn.longestFrameMs, double(now - lastFrame));
        lastFrame = now;
        ++drawn.frames;
    });
    qint64 followed = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        clock.advance(elapsed.elapsed() - followed);
        followed = elapsed.elapsed();
        if (tick)
            tick();
    });
    const double cpuBefore = bench::cpuSeconds();
    elapsed.start();
    ticks.start(tickMs);
    bench::runUntil([&] { return elapsed.elapsed() >= ms; }, ms + 1000);
    drawn.ms = double(elapsed.elapsed());
    drawn.cpuPercent = 100 * (bench::cpuSeconds() - cpuBefore) / (drawn.ms / 1000);
    QObject::disconnect(frames);
    return drawn;
}

void print(const QString &name, const Drawn &drawn, qint64 entries, QList<QPair<QString, double>> more = {})
{
    QList<QPair<QString, double>> extra{{QStringLiteral("frames"), drawn.frames},
                                        {QStringLiteral("cpu_percent"), drawn.cpuPercent},
                                        {QStringLiteral("longest_frame_ms"), drawn.longestFrameMs}};
    extra.append(more);
    bench::printCase({name, drawn.ms, 0, bench::peakMib(), entries, {}, 0, 0, extra});
}

// Home with three featured titles in its banner, over a line of two movie and two series
// categories of ten titles each, every title with a picture that never comes, or one that does.
class StillHome : public BrowseScreenTest
{
protected:
    explicit StillHome(bool tv) : BrowseScreenTest(tv) {}

    // The software scene graph instead of the fixture's OpenGL.
    static void SetUpTestSuite() { StateTest::SetUpTestSuite(); }

    void openHome(bool pictures)
    {
        const auto iconOf = [&](int i) {
            return pictures ? picture("/picture" + QByteArray::number(i) + ".png", QColor::fromHsv(i * 36, 160, 200))
                            : QStringLiteral("ftp://pictures.example/%1.png").arg(i);
        };
        for (const Kind kind : {Kind::movie, Kind::series}) {
            for (int category = 1; category <= 2; ++category) {
                QList<QJsonObject> titles;
                for (int i = 1; i <= 10; ++i) {
                    const QString title = QStringLiteral("Title %1-%2").arg(category).arg(i);
                    titles.append(kind == Kind::movie ? movie(title, "7", iconOf(i)) : series(title, "7", iconOf(i)));
                }
                addCategory(kind, QStringLiteral("%1%2").arg(int(kind)).arg(category),
                            QStringLiteral("Category %1").arg(category), titles);
            }
        }
        // Home's banner shows the service's featured titles.
        QJsonArray featured;
        for (int id = 1; id <= 3; ++id) {
            QJsonObject entry{{"k", "movie"}, {"id", id}, {"n", QStringLiteral("Featured %1").arg(id)}, {"r", "8"}};
            if (pictures)
                entry.insert("i", iconOf(id));
            featured.append(entry);
        }
        feature(featured);
        openTab();
        ASSERT_TRUE(advanceUntil([this] { return shown("heroWatch0") && shown("rowCard0_0"); }));
        if (pictures) {
            ASSERT_TRUE(advanceUntil([this] { return screen().find("heroPicture0")->property("ready").toBool(); }));
        }
        // What the opening starts (fades, the first scroll) has ended after a second.
        watch(screen().window(), clock, 1000);
    }
    void measure(const QString &name)
    {
        openHome(false);
        print(name, watch(screen().window(), clock, measuredMs()), 0);
    }
};

class StillHomeOnTv : public StillHome
{
protected:
    StillHomeOnTv() : StillHome(true) {}
};

class StillHomeOnComputer : public StillHome
{
protected:
    StillHomeOnComputer() : StillHome(false) {}
};

TEST_F(StillHomeOnTv, Measure)
{
    measure(QStringLiteral("home_still_tv"));
}

TEST_F(StillHomeOnComputer, Measure)
{
    measure(QStringLiteral("home_still_computer"));
}

TEST_F(StillHomeOnComputer, MeasureWithPicturesAndTheBannerInView)
{
    openHome(true);
    print(QStringLiteral("home_pictures_banner_in_view"), watch(screen().window(), clock, measuredMs()), 0);
}

TEST_F(StillHomeOnComputer, MeasureWithPicturesScrolledPastTheBanner)
{
    openHome(true);
    QQuickItem *list = screen().item("browseList");
    const QQuickItem *banner = screen().item("browseHero");
    const qreal below = list->mapFromItem(banner, {0, banner->height()}).y();
    list->setProperty("contentY", list->property("contentY").toReal() + below + 1);
    watch(screen().window(), clock, 1000);
    print(QStringLiteral("home_pictures_past_banner"), watch(screen().window(), clock, measuredMs()), 0);
}

// The live list of all channels of a line whose playlist has no groups.
class HeldDown : public LiveScreenTest
{
protected:
    HeldDown() : LiveScreenTest(true) {}

    static void SetUpTestSuite() {}
};

TEST_F(HeldDown, Measure)
{
    const int count = setting("ZELTO_BENCH_CHANNELS", 16000);
    QStringList names;
    names.reserve(count);
    for (int i = 1; i <= count; ++i)
        names.append(QStringLiteral("Channel %1 HD").arg(i));
    addCategory("1", "Other", names);
    openTab();
    ASSERT_TRUE(StateTest::waitUntil([&] { return shown("liveChipAll"); }));
    // The keys are measured as they come, without waiting for the focus to settle after each.
    screen().checkFocusAfterKeys(false);
    focus("liveChipAll");
    screen().click(Qt::Key_Select);
    ASSERT_TRUE(StateTest::waitUntil([&] { return screen().focusedName() == "channelRow0"; }, 60000));
    watch(screen().window(), clock, 1000);

    int pressed = 0;
    screen().press(Qt::Key_Down);
    const Drawn drawn = watch(screen().window(), clock, measuredMs(), keyRepeatMs, [&] {
        screen().repeat(Qt::Key_Down);
        ++pressed;
    });
    screen().release(Qt::Key_Down);
    // Rows the focus ended on behind the keys, once the last one was handled.
    const int reached = screen().focusedName().mid(QStringLiteral("channelRow").size()).toInt();
    print(QStringLiteral("live_list_held_down"), drawn, count,
          {{QStringLiteral("keys"), pressed + 1}, {QStringLiteral("rows_behind"), pressed + 1 - reached}});
}

} // namespace
} // namespace zelto::testing
