// Resident memory over zapping: 200 channel changes in a row on one engine, as the player
// zaps, and 20 engines opened and released in a row, as players open and close. Each change
// waits for the stream to start. Usage: bench_zapping <hls url> <ts url> (bench_zapping.sh
// serves the inputs).
#include "report.h"

#include "playback/engine.h"
#include "playback/mpv/mpv_player.h"
#include "playback/video/video_item.h"
#include "plugins/plugin_registrant.h"
#include "settings/memory_preference_store.h"
#include "support/async.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickWindow>
#include <cstdio>
#include <vector>

using namespace zelto;

namespace {

constexpr int zaps = 200;
constexpr int engines = 20;
constexpr int boundMs = 20000;

bool runUntil(const std::function<bool()> &done, int bound = boundMs)
{
    return bench::runUntil(done, bound);
}

QCoro::Task<void> openAndPlay(QPointer<Engine> engine, QString url)
{
    co_await engine->open(url);
    if (engine)
        co_await engine->play();
}

// Opens url on the engine and waits until it has started; the time it took in ms, -1 when it
// did not start.
double zapTo(Engine &engine, const QString &url)
{
    QElapsedTimer clock;
    clock.start();
    fireAndForget(openAndPlay(&engine, url));
    if (!runUntil([&] { return engine.started(); }))
        return -1;
    return clock.nsecsElapsed() / 1e6;
}

std::unique_ptr<Engine> attachedEngine(VideoItem &item)
{
    std::unique_ptr<Engine> engine = Engine::create(EngineKind::zelto);
    item.setPlayer(engine->player());
    runUntil([&] { return engine->player()->hasRenderContext(); }, 5000);
    return engine;
}

void release(std::unique_ptr<Engine> engine, VideoItem &item)
{
    const QPointer<MpvPlayer> player = engine->player();
    engine->dispose();
    item.setPlayer(nullptr);
    runUntil([&] { return player.isNull(); }, 5000);
}

void report(const char *name, const std::vector<double> &times, double early, double last, int count)
{
    std::printf("case=%s ms=%.2f started=%zu/%d rss_early_mib=%.1f rss_last_mib=%.1f growth_mib=%.1f peak_mib=%.1f\n",
                name, bench::spreadOf(times).median, times.size(), count, early, last, last - early, bench::peakMib());
    std::fflush(stdout);
}

// The channel changes of one player: one engine opening stream after stream.
void benchZapping(const QStringList &urls, VideoItem &item)
{
    std::unique_ptr<Engine> engine = attachedEngine(item);
    std::vector<double> times;
    double afterTenth = 0;
    for (int i = 0; i < zaps; ++i) {
        const double ms = zapTo(*engine, urls.at(i % urls.size()));
        if (ms >= 0)
            times.push_back(ms);
        if (i == 9)
            afterTenth = bench::residentMib();
    }
    report("zap/200", times, afterTenth, bench::residentMib(), zaps);
    release(std::move(engine), item);
}

// Players that open and close: an engine each, released before the next.
void benchEngines(const QStringList &urls, VideoItem &item)
{
    std::vector<double> times;
    double afterSecond = 0;
    for (int i = 0; i < engines; ++i) {
        std::unique_ptr<Engine> engine = attachedEngine(item);
        const double ms = zapTo(*engine, urls.at(i % urls.size()));
        if (ms >= 0)
            times.push_back(ms);
        release(std::move(engine), item);
        if (i == 1)
            afterSecond = bench::residentMib();
    }
    report("engines/20", times, afterSecond, bench::residentMib(), engines);
}

} // namespace

int main(int argc, char **argv)
{
    preparePlugins();
    QGuiApplication app(argc, argv);
    const QStringList urls = app.arguments().mid(1);
    if (urls.size() != 2) {
        std::fprintf(stderr, "usage: bench_zapping <hls url> <ts url>\n");
        return 2;
    }
    // The bench must not touch the viewer's settings (the hardware-decoding watch writes).
    PreferenceStore::setShared(std::make_shared<MemoryPreferenceStore>());
    QQuickWindow window;
    window.resize(640, 360);
    VideoItem item(window.contentItem());
    item.setSize(window.size());
    window.show();
    benchZapping(urls, item);
    benchEngines(urls, item);
    return 0;
}
