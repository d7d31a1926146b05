// First picture of every engine preset on an HLS and a TS stream, timed alike on every side:
// from the open to the first window frame on screen that shows the stream's first picture,
// through the same video item. Beside ours: a libmpv player with libmpv's stock options (the
// fair peer), and, as context, the mpv command-line player with stock and with the default
// preset's options, timed to its own playback-restart event (another process, window and
// renderer). Each preset also reopens in the same player, as when zapping. The sides take
// turns, run after run; every case prints its median with the quartiles of its runs.
// With --costs it times instead the default preset's options and open steps, one at a time
// on the stock player.
// Usage: bench_engine [--costs] <hls url> <ts url> (bench_engine.sh serves the inputs).
#include "frame_watch.h"
#include "report.h"

#include "playback/engine.h"
#include "playback/mpv/mpv_player.h"
#include "playback/preset.h"
#include "playback/video/video_item.h"
#include "plugins/plugin_registrant.h"
#include "settings/memory_preference_store.h"
#include "support/app_version.h"
#include "support/async.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QProcess>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

using namespace zelto;

namespace {

constexpr int runs = 15;
constexpr int boundMs = 20000;
// A zap comes while the channel plays: the reopen waits for this much of the first open.
constexpr qint64 playedMs = 500;

const QList<EngineKind> presets{EngineKind::zelto, EngineKind::zeltoSoft, EngineKind::zeltoCinema,
                                EngineKind::zeltoZero};

bool runUntil(const std::function<bool()> &done, int bound = boundMs)
{
    return bench::runUntil(done, bound);
}

struct Sample {
    double pictureMs = -1;
    double startedMs = -1;
};

// Samples by case name, one per run (NaN where the run gave none), so that the runs of two
// cases can be compared pairwise.
struct Samples {
    std::map<QString, std::vector<double>> byCase;
    void add(const QString &name, const Sample &sample)
    {
        const auto kept = [](double ms) { return ms >= 0 ? ms : std::nan(""); };
        byCase[name + "/first_picture"].push_back(kept(sample.pictureMs));
        byCase[name + "/started"].push_back(kept(sample.startedMs));
    }
    std::vector<double> of(const QString &name) const
    {
        const auto found = byCase.find(name);
        return found == byCase.end() ? std::vector<double>{} : found->second;
    }
};

std::vector<double> measured(const std::vector<double> &runs)
{
    std::vector<double> kept;
    std::copy_if(runs.cbegin(), runs.cend(), std::back_inserter(kept), [](double ms) { return !std::isnan(ms); });
    return kept;
}

// The median of the runs' own ratios, peer over ours: a slow moment of the machine weighs
// on both sides of a run alike.
double pairedRatio(const std::vector<double> &ours, const std::vector<double> &theirs)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(ours.size(), theirs.size()); ++i) {
        if (ours[i] > 0 && theirs[i] > 0)
            ratios.push_back(theirs[i] / ours[i]);
    }
    return bench::spreadOf(ratios).median;
}

void report(const QString &name, const std::vector<double> &ours, const QString &peer,
            const std::vector<double> &theirs)
{
    const bench::Spread own = bench::spreadOf(measured(ours));
    const bench::Spread other = bench::spreadOf(measured(theirs));
    bench::printCase({name,
                      own.median,
                      0,
                      bench::peakMib(),
                      own.count,
                      peer,
                      other.median,
                      other.count,
                      {{"q1", own.q1},
                       {"q3", own.q3},
                       {"peer_q1", other.q1},
                       {"peer_q3", other.q3},
                       {"paired_ratio", pairedRatio(ours, theirs)}}});
}

// Every side plays its sound to nothing: this machine has no sound device, and libmpv would
// otherwise try each of its outputs again at every open, for a varying while, on every side.
const QByteArray silentOutput = "ao";
const QString silent = QStringLiteral("null");

// The one video item every side draws through, the watch of its window's frames, and where
// in the window the clip's mark shows.
struct Stage {
    VideoItem &item;
    bench::FrameWatch &frames;
    QPoint mark;
};

// The bench's clip marks its first pictures with a white block in the top-left eighth and the
// others with a black one (engine_inputs.sh). Read on the render thread once the frame is
// drawn: the window's framebuffer, with OpenGL's origin at the bottom left, at the block's
// centre, after the scene graph's recorded commands have run.
QPoint markIn(const QQuickWindow &window)
{
    const QSize pixels = window.size() * window.devicePixelRatio();
    return {pixels.width() / 16, pixels.height() - 1 - pixels.height() / 16};
}

bool showsFirstPicture(const Stage &stage)
{
    QQuickWindow *window = stage.item.window();
    std::array<uchar, 4> rgba{};
    window->beginExternalCommands();
    QOpenGLContext::currentContext()->functions()->glReadPixels(stage.mark.x(), stage.mark.y(), 1, 1, GL_RGBA,
                                                                GL_UNSIGNED_BYTE, rgba.data());
    window->endExternalCommands();
    return std::all_of(rgba.cbegin(), rgba.cbegin() + 3, [](uchar channel) { return channel > 200; });
}

// A zap comes while the channel plays: for a while, and past its first pictures on screen.
void waitUntilPlayed(Stage &stage, const std::function<qint64()> &positionMs)
{
    std::atomic_bool pastFirstPictures = false;
    stage.frames.set([&] { pastFirstPictures = !showsFirstPicture(stage); }, {});
    runUntil([&] { return pastFirstPictures && positionMs() >= playedMs; });
    stage.frames.clear();
}

// What the render thread marks while one open is timed.
struct RenderMarks {
    QElapsedTimer clock;
    std::atomic_bool showing = false;
    std::atomic<qint64> pictureNs = -1;
};

// Times one open on the stage: to the first frame on screen that shows the media's first
// picture, and to the first position above zero (started() is asked whenever the player
// reports a property, after the side's own listeners have seen it). The picture is seen in the
// window, not told by libmpv, whose playback restart comes after the first picture was drawn
// or before, as its options say.
Sample timeOpen(Stage &stage, MpvPlayer &player, const std::function<void()> &open,
                const std::function<bool()> &started)
{
    Sample sample;
    RenderMarks marks;
    QObject scope;
    stage.frames.set(
        [&] {
            if (!marks.showing && showsFirstPicture(stage))
                marks.showing = true;
        },
        [&marks] {
            qint64 none = -1;
            if (marks.showing)
                marks.pictureNs.compare_exchange_strong(none, marks.clock.nsecsElapsed());
        });
    QObject::connect(&player, &MpvPlayer::propertyChanged, &scope, [&] {
        if (sample.startedMs < 0 && started())
            sample.startedMs = marks.clock.nsecsElapsed() / 1e6;
    });
    marks.clock.start();
    open();
    runUntil([&] { return marks.pictureNs >= 0 && sample.startedMs >= 0; });
    stage.frames.clear();
    sample.pictureMs = marks.pictureNs >= 0 ? marks.pictureNs / 1e6 : -1;
    return sample;
}

void attach(Stage &stage, MpvPlayer *player)
{
    stage.item.setPlayer(player);
    runUntil([&] { return player->hasRenderContext(); }, 5000);
}

void waitUntilGone(Stage &stage, const QPointer<MpvPlayer> &player)
{
    stage.item.setPlayer(nullptr);
    runUntil([&] { return player.isNull(); }, 5000);
}

// --- Ours: the engine, opened and played as the player screen does.

QCoro::Task<void> openAndPlay(QPointer<Engine> engine, QString url)
{
    co_await engine->open(url);
    if (engine)
        co_await engine->play();
}

Sample engineOpen(Stage &stage, Engine &engine, const QString &url)
{
    return timeOpen(
        stage, *engine.player(), [&] { fireAndForget(openAndPlay(&engine, url)); }, [&] { return engine.started(); });
}

// A new engine's first open, then a reopen of the same stream once it has played a little.
std::pair<Sample, Sample> engineOpens(Stage &stage, EngineKind kind, const QString &url)
{
    std::unique_ptr<Engine> engine = Engine::create(kind);
    engine->player()->setPropertyAsync(silentOutput, silent);
    attach(stage, engine->player());
    const Sample first = engineOpen(stage, *engine, url);
    waitUntilPlayed(stage, [&] { return engine->position(); });
    const Sample again = engineOpen(stage, *engine, url);
    const QPointer<MpvPlayer> player = engine->player();
    engine->dispose();
    waitUntilGone(stage, player);
    return {first, again};
}

// --- A libmpv player of the same layer, from libmpv's stock options with some of ours.

struct Recipe {
    MpvPlayer::Options start;  // before the core starts
    MpvPlayer::Options preset; // once it runs, without waiting
    bool pauseFirst = false;   // a pause answered before the load
    bool pausedLoad = false;   // played once the load has answered (paused by the above or "pause")
    QVariantMap fileOptions;
};

QCoro::Task<void> recipeOpen(QPointer<MpvPlayer> player, QString url, Recipe recipe)
{
    if (recipe.pauseFirst)
        co_await player->setProperty("pause", true);
    if (!player)
        co_return;
    const MpvLoad load = co_await player->loadFile(url, recipe.fileOptions);
    if (player && recipe.pausedLoad && load == MpvLoad::opened)
        co_await player->setProperty("pause", false);
}

// A player that only reports positions of the media it was last asked to open.
class RecipePlayer
{
public:
    RecipePlayer(Stage &stage, const Recipe &recipe) : m_stage(stage), m_recipe(recipe)
    {
        m_player = std::make_unique<MpvPlayer>(MpvPlayer::Options(recipe.start) << qMakePair(silentOutput, silent));
        for (const auto &[name, value] : recipe.preset)
            m_player->setPropertyAsync(name, value);
        m_player->observe("time-pos");
        QObject::connect(m_player.get(), &MpvPlayer::propertyChanged, &m_scope,
                         [this](const QByteArray &name, const QVariant &value) {
                             if (name == "time-pos" && m_counting)
                                 m_positionMs = value.isValid() ? value.toDouble() * 1000 : 0;
                         });
        QObject::connect(m_player.get(), &MpvPlayer::playbackRestarted, &m_scope, [this] { m_counting = true; });
        attach(stage, m_player.get());
    }

    ~RecipePlayer()
    {
        const QPointer<MpvPlayer> player = m_player.get();
        fireAndForget(MpvPlayer::stopAndRelease(std::move(m_player)));
        waitUntilGone(m_stage, player);
    }

    Sample open(const QString &url)
    {
        m_counting = false;
        m_positionMs = 0;
        return timeOpen(
            m_stage, *m_player, [&] { fireAndForget(recipeOpen(m_player.get(), url, m_recipe)); },
            [&] { return m_positionMs > 0; });
    }

    qint64 positionMs() const { return m_positionMs; }

private:
    Stage &m_stage;
    Recipe m_recipe;
    QObject m_scope;
    std::unique_ptr<MpvPlayer> m_player;
    bool m_counting = false;
    double m_positionMs = 0;
};

std::pair<Sample, Sample> recipeOpens(Stage &stage, const Recipe &recipe, const QString &url)
{
    RecipePlayer player(stage, recipe);
    const Sample first = player.open(url);
    waitUntilPlayed(stage, [&] { return player.positionMs(); });
    return {first, player.open(url)};
}

// --- The mpv command-line player, driven over its JSON IPC socket.

QString argumentOf(const QByteArray &name, const QVariant &value)
{
    QString text = value.toString();
    if (value.typeId() == QMetaType::QVariantMap) {
        QStringList pairs;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            pairs.append(it.key() + QStringLiteral("=[") + it.value().toString() + u']');
        text = pairs.join(u',');
    }
    return QStringLiteral("--%1=%2").arg(QString::fromLatin1(name), text);
}

QStringList stockArguments()
{
    // The same software OpenGL as ours, which mpv refuses unless asked.
    return {"--no-config", "--idle=yes",   "--force-window=yes", "--geometry=640x360",
            "--vo=gpu",    "--gpu-sw=yes", "--ao=null"};
}

QStringList presetArguments(EngineKind kind)
{
    const MpvBuffer cache = engineCache(kind);
    QStringList arguments = stockArguments();
    for (const auto &[name, value] : engineStartOptions(cache, kind != EngineKind::zeltoSoft))
        arguments.append(argumentOf(name, value));
    for (const auto &[name, value] : enginePresetOptions(kind, cache))
        arguments.append(argumentOf(name, value));
    arguments << "--vo=gpu"
              << "--pause=no" << QStringLiteral("--user-agent=%1").arg(QString::fromLatin1(appUserAgent));
    return arguments;
}

class MpvPeer
{
public:
    explicit MpvPeer(const QStringList &arguments);
    ~MpvPeer();
    bool isReady() const { return m_socket.state() == QLocalSocket::ConnectedState; }
    Sample open(const QString &url);

private:
    void send(const QJsonArray &command);
    void readEvents(Sample &sample, const QElapsedTimer &clock);

    QTemporaryDir m_folder;
    QProcess m_process;
    QLocalSocket m_socket;
};

MpvPeer::MpvPeer(const QStringList &arguments)
{
    const QString socketPath = m_folder.filePath("mpv.sock");
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start("mpv", QStringList(arguments) << "--input-ipc-server=" + socketPath);
    runUntil(
        [&] {
            m_socket.abort();
            m_socket.connectToServer(socketPath);
            return m_socket.waitForConnected(50);
        },
        10000);
    send({"observe_property", 1, "time-pos"});
}

MpvPeer::~MpvPeer()
{
    send({"quit"});
    if (!m_process.waitForFinished(5000))
        m_process.kill();
}

void MpvPeer::send(const QJsonArray &command)
{
    m_socket.write(QJsonDocument(QJsonObject{{"command", command}}).toJson(QJsonDocument::Compact) + '\n');
    m_socket.flush();
}

void MpvPeer::readEvents(Sample &sample, const QElapsedTimer &clock)
{
    while (m_socket.canReadLine()) {
        const QJsonObject event = QJsonDocument::fromJson(m_socket.readLine()).object();
        const double now = clock.nsecsElapsed() / 1e6;
        if (event.value("event") == "playback-restart" && sample.pictureMs < 0)
            sample.pictureMs = now;
        if (event.value("name") == "time-pos" && event.value("data").toDouble() > 0 && sample.startedMs < 0)
            sample.startedMs = now;
    }
}

Sample MpvPeer::open(const QString &url)
{
    if (!isReady())
        return {};
    Sample sample;
    m_socket.readAll();
    QElapsedTimer clock;
    clock.start();
    send({"loadfile", url, "replace"});
    runUntil([&] {
        readEvents(sample, clock);
        return sample.pictureMs >= 0 && sample.startedMs >= 0;
    });
    send({"stop"});
    runUntil([] { return false; }, 300);
    return sample;
}

// --- The comparison: every side in turn, run after run, after one run that is not counted.

void benchStream(const QString &stream, const QString &url, Stage &stage)
{
    MpvPeer stockCli(stockArguments());
    MpvPeer presetCli(presetArguments(EngineKind::zelto));
    Samples samples;
    Samples warmUp;
    for (int run = 0; run <= runs; ++run) {
        Samples &kept = run > 0 ? samples : warmUp;
        const auto [stockFirst, stockAgain] = recipeOpens(stage, Recipe{}, url);
        kept.add("stock", stockFirst);
        kept.add("stock/reopen", stockAgain);
        for (const EngineKind kind : presets) {
            const auto [first, again] = engineOpens(stage, kind, url);
            kept.add(nameOf(kind), first);
            kept.add(nameOf(kind) + "/reopen", again);
        }
        kept.add("mpv_cli/stock", stockCli.open(url));
        kept.add("mpv_cli/zelto", presetCli.open(url));
    }
    const std::vector<double> stock = samples.of("stock/first_picture");
    for (const EngineKind kind : presets) {
        const QString name = nameOf(kind);
        report(stream + u'/' + name + "/first_picture", samples.of(name + "/first_picture"), "stock", stock);
        report(stream + u'/' + name + "/started", samples.of(name + "/started"), "stock", samples.of("stock/started"));
    }
    for (const QString &name : {QStringLiteral("stock"), nameOf(EngineKind::zelto), nameOf(EngineKind::zeltoSoft),
                                nameOf(EngineKind::zeltoCinema), nameOf(EngineKind::zeltoZero)})
        report(stream + u'/' + name + "/reopen_first_picture", samples.of(name + "/reopen/first_picture"), "first_open",
               samples.of(name + "/first_picture"));
    // mpv's own playback restart: context, not a like-for-like figure.
    report(stream + "/mpv_cli/zelto/playback_restart", samples.of("mpv_cli/zelto/first_picture"), "mpv_cli_stock",
           samples.of("mpv_cli/stock/first_picture"));
}

// --- What each of the default preset's options and open steps costs on the stock player.

struct Variant {
    QString name;
    Recipe recipe;
};

std::vector<Variant> costVariants()
{
    const MpvBuffer cache = engineCache(EngineKind::zelto);
    const MpvPlayer::Options start = engineStartOptions(cache, true);
    const MpvPlayer::Options preset = enginePresetOptions(EngineKind::zelto, cache);
    const QVariantMap fileOptions{{"user-agent", QString::fromLatin1(appUserAgent)}};
    std::vector<Variant> variants{{"stock", {}}};
    // A player started paused stays so: that option is the paused load below.
    for (const auto &[name, value] : start) {
        if (name != "pause")
            variants.push_back({"+" + argumentOf(name, value).mid(2), {{{name, value}}}});
    }
    for (const auto &[name, value] : preset)
        variants.push_back({"+" + argumentOf(name, value).mid(2), {{}, {{name, value}}}});
    // On a machine without a decoder device the preset leaves hardware decoding out: what
    // trying it at every open would cost there.
    const QVariant hwdec = QStringLiteral("auto-safe");
    if (!start.contains(qMakePair(QByteArray("hwdec"), hwdec)))
        variants.push_back({"+hwdec=auto-safe_without_device", {{{"hwdec", hwdec}}}});
    variants.push_back({"+pause_answered_then_paused_load", {{}, {}, true, true}});
    variants.push_back({"+paused_load_played_after", {{{"pause", QStringLiteral("yes")}}, {}, false, true}});
    variants.push_back({"+user_agent_per_file", {{}, {}, false, false, fileOptions}});
    variants.push_back({"all_of_ours", {start, preset, true, true, fileOptions}});
    return variants;
}

void benchCosts(const QString &stream, const QString &url, Stage &stage)
{
    const std::vector<Variant> variants = costVariants();
    Samples samples;
    Samples warmUp;
    for (int run = 0; run <= runs; ++run) {
        Samples &kept = run > 0 ? samples : warmUp;
        for (const Variant &variant : variants) {
            const auto [first, again] = recipeOpens(stage, variant.recipe, url);
            kept.add(variant.name, first);
            kept.add(variant.name + "/reopen", again);
        }
        const auto [first, again] = engineOpens(stage, EngineKind::zelto, url);
        kept.add("engine", first);
        kept.add("engine/reopen", again);
    }
    QStringList names{"engine"};
    for (const Variant &variant : variants)
        names.append(variant.name);
    for (const QString &name : names) {
        report(stream + "/cost/" + name + "/first_picture", samples.of(name + "/first_picture"), "stock",
               samples.of("stock/first_picture"));
        report(stream + "/cost/" + name + "/reopen_first_picture", samples.of(name + "/reopen/first_picture"), "stock",
               samples.of("stock/reopen/first_picture"));
    }
}

} // namespace

int main(int argc, char **argv)
{
    preparePlugins();
    QGuiApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const bool costs = arguments.removeAll("--costs") > 0;
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: bench_engine [--costs] <hls url> <ts url>\n");
        return 2;
    }
    // The bench must not touch the viewer's settings (the hardware-decoding watch writes).
    PreferenceStore::setShared(std::make_shared<MemoryPreferenceStore>());
    QQuickWindow window;
    window.resize(640, 360);
    VideoItem item(window.contentItem());
    item.setSize(window.size());
    window.show();
    bench::FrameWatch frames(window);
    Stage stage{item, frames, markIn(window)};
    const auto bench = costs ? benchCosts : benchStream;
    bench("hls", arguments[0], stage);
    bench("ts", arguments[1], stage);
    if (!costs) {
        for (const QStringList &line : {stockArguments(), presetArguments(EngineKind::zelto)})
            std::printf("# mpv %s\n", qPrintable(line.join(u' ')));
    }
    return 0;
}
