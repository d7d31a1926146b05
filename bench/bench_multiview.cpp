// Six multi-view tiles on 720p streams from loopback beside one full-screen player on the
// same stream: the time until every picture shows, and the resident memory and processor use
// of the process while they play. Usage: bench_multiview <ts url> (bench_multiview.sh serves
// it). With --one first it measures the full-screen player alone and prints its figures.
#include "frame_watch.h"
#include "report.h"

#include "playback/engine.h"
#include "playback/mpv/mpv_player.h"
#include "playback/video/video_item.h"
#include "plugins/plugin_registrant.h"
#include "settings/memory_preference_store.h"
#include "settings/settings.h"
#include "support/async.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QQuickWindow>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

using namespace zelto;

namespace {

constexpr int runs = 3;
constexpr int boundMs = 30000;
constexpr int playingMs = 5000;

struct Figures {
    double pictureMs = -1; // median time until every picture showed
    double residentMib = 0;
    double cpuPercent = 0; // of one core, while playing
};

bool runUntil(const std::function<bool()> &done, int bound = boundMs)
{
    return bench::runUntil(done, bound);
}

// The engines and views of one run: a grid of tiles as the multi-view screen makes them, or
// the one engine of the full-screen player over the whole window.
class Screen
{
public:
    Screen(QQuickWindow &window, int tiles)
    {
        const int columns = tiles > 4 ? 3 : tiles > 1 ? 2 : 1;
        const int rows = (tiles + columns - 1) / columns;
        const QSizeF tile(window.width() / double(columns), window.height() / double(rows));
        for (int i = 0; i < tiles; ++i) {
            auto item = std::make_unique<VideoItem>(window.contentItem());
            item->setPosition(QPointF((i % columns) * tile.width(), (i / columns) * tile.height()));
            item->setSize(tile);
            // The tiles' own preset with software decoding; the player's from the settings.
            std::unique_ptr<Engine> engine =
                tiles > 1 ? Engine::create(EngineKind::zelto, false) : Engine::create(Settings::engine());
            // Audio is decoded but not played: this machine has no sound device, and libmpv's
            // last fallback (SDL) is not safe with several players opening at once.
            engine->player()->setPropertyAsync("ao", QStringLiteral("null"));
            item->setPlayer(engine->player());
            m_items.push_back(std::move(item));
            m_engines.push_back(std::move(engine));
        }
        runUntil([&] {
            return std::all_of(m_engines.cbegin(), m_engines.cend(),
                               [](const auto &engine) { return engine->player()->hasRenderContext(); });
        });
    }

    ~Screen()
    {
        std::vector<QPointer<MpvPlayer>> players;
        for (const auto &engine : m_engines) {
            players.emplace_back(engine->player());
            engine->dispose();
        }
        for (const auto &item : m_items)
            item->setPlayer(nullptr);
        runUntil(
            [&] { return std::all_of(players.cbegin(), players.cend(), [](const auto &p) { return p.isNull(); }); },
            10000);
    }

    // Opens every stream at once, the first one heard; ms until the window showed a frame
    // after every engine had its first picture and position.
    double open(const QString &url, bench::FrameWatch &frames)
    {
        std::atomic_int pictures = 0;
        std::atomic<qint64> shownNs = -1;
        QElapsedTimer clock;
        QObject scope;
        for (const auto &engine : m_engines)
            QObject::connect(engine->player(), &MpvPlayer::playbackRestarted, &scope, [&] { ++pictures; });
        const int wanted = int(m_engines.size());
        const auto allStarted = [&] {
            return pictures >= wanted && std::all_of(m_engines.cbegin(), m_engines.cend(),
                                                     [](const auto &engine) { return engine->started(); });
        };
        std::atomic_bool ready = false;
        frames.set({}, [&] {
            qint64 none = -1;
            if (ready)
                shownNs.compare_exchange_strong(none, clock.nsecsElapsed());
        });
        clock.start();
        for (int i = 0; i < wanted; ++i)
            fireAndForget(start(m_engines[i].get(), url + QStringLiteral("?tile=%1").arg(i), i > 0));
        runUntil([&] {
            if (allStarted())
                ready = true;
            return shownNs >= 0;
        });
        frames.clear();
        return shownNs >= 0 ? shownNs / 1e6 : -1;
    }

private:
    // As a tile starts: open, muted unless it is the one heard, then play.
    static QCoro::Task<void> start(QPointer<Engine> engine, QString url, bool muted)
    {
        co_await engine->open(url);
        if (engine && muted)
            co_await engine->mute(true);
        if (engine)
            co_await engine->play();
    }

    std::vector<std::unique_ptr<VideoItem>> m_items;
    std::vector<std::unique_ptr<Engine>> m_engines;
};

Figures measure(QQuickWindow &window, bench::FrameWatch &frames, int tiles, const QString &url)
{
    Figures figures;
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        Screen screen(window, tiles);
        times.push_back(screen.open(url, frames));
        if (run + 1 < runs)
            continue;
        // The last run plays on while the process is watched.
        runUntil([] { return false; }, 1000);
        const double cpuBefore = bench::cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        runUntil([] { return false; }, playingMs);
        figures.cpuPercent = 100.0 * (bench::cpuSeconds() - cpuBefore) / (wall.nsecsElapsed() / 1e9);
        figures.residentMib = bench::residentMib();
    }
    std::sort(times.begin(), times.end());
    figures.pictureMs = times[times.size() / 2];
    return figures;
}

// The full-screen player in a process of its own, so that the tiles' memory is not counted
// with it.
Figures fullPlayer(const QString &url)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--one"), url});
    Figures figures;
    if (!child.waitForFinished(120000))
        return figures;
    const QString line = QString::fromUtf8(child.readAllStandardOutput());
    const auto value = [&](const char *name) {
        const QRegularExpression pattern(QStringLiteral("%1=([-0-9.]+)").arg(QLatin1String(name)));
        return pattern.match(line).captured(1).toDouble();
    };
    figures.pictureMs = value("picture_ms");
    figures.residentMib = value("resident_mib");
    figures.cpuPercent = value("cpu_percent");
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    preparePlugins();
    QGuiApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const bool one = !arguments.isEmpty() && arguments.first() == QLatin1String("--one");
    if (one)
        arguments.removeFirst();
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: bench_multiview [--one] <ts url>\n");
        return 2;
    }
    // The bench must not touch the viewer's settings (the hardware-decoding watch writes).
    PreferenceStore::setShared(std::make_shared<MemoryPreferenceStore>());
    QQuickWindow window;
    window.resize(1280, 720);
    window.show();
    bench::FrameWatch frames(window);
    if (one) {
        const Figures player = measure(window, frames, 1, arguments.first());
        std::printf("picture_ms=%.2f resident_mib=%.1f cpu_percent=%.1f\n", player.pictureMs, player.residentMib,
                    player.cpuPercent);
        return 0;
    }
    const Figures player = fullPlayer(arguments.first());
    const Figures tiles = measure(window, frames, 6, arguments.first());
    bench::printCase({"multiview/six_720p_tiles/all_pictures",
                      tiles.pictureMs,
                      0,
                      bench::peakMib(),
                      6,
                      "full_player",
                      player.pictureMs,
                      1,
                      {{"resident_mib", tiles.residentMib},
                       {"cpu_percent", tiles.cpuPercent},
                       {"peer_resident_mib", player.residentMib},
                       {"peer_cpu_percent", player.cpuPercent}}});
    return 0;
}
