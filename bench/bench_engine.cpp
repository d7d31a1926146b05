// Time from open to the first rendered frame and to started, for each engine preset on an HLS
// and a TS stream, beside the mpv command-line player on the same streams with the same
// preset options. Usage: bench_engine <hls url> <ts url> (bench_engine.sh serves the inputs).
#include "report.h"

#include "playback/engine.h"
#include "playback/mpv/mpv_player.h"
#include "playback/preset.h"
#include "playback/video/video_item.h"
#include "settings/memory_preference_store.h"
#include "support/async.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

using namespace zelto;

namespace {

constexpr int runs = 5;
constexpr int boundMs = 20000;

struct Sample {
    double frameMs = -1;
    double startedMs = -1;
};

bool runUntil(const std::function<bool()> &done, int bound = boundMs)
{
    return bench::runUntil(done, bound);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QCoro::Task<void> openAndPlay(QPointer<Engine> engine, QString url)
{
    co_await engine->open(url);
    if (engine)
        co_await engine->play();
}

// One open of ours: the first frame is the first window frame after the picture was ready.
Sample ourOpen(Engine &engine, const QString &url, QQuickWindow &window)
{
    Sample sample;
    QElapsedTimer clock;
    std::atomic_bool pictureReady = false;
    std::atomic<qint64> frameNs = -1;
    QObject scope;
    QObject::connect(engine.player(), &MpvPlayer::playbackRestarted, &scope, [&] { pictureReady = true; });
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &scope,
        [&] {
            qint64 none = -1;
            if (pictureReady)
                frameNs.compare_exchange_strong(none, clock.nsecsElapsed());
        },
        Qt::DirectConnection);
    QObject::connect(&engine, &Engine::changed, &scope, [&] {
        if (engine.started() && sample.startedMs < 0)
            sample.startedMs = clock.nsecsElapsed() / 1e6;
    });
    clock.start();
    fireAndForget(openAndPlay(&engine, url));
    runUntil([&] { return frameNs >= 0 && sample.startedMs >= 0; });
    sample.frameMs = frameNs >= 0 ? frameNs / 1e6 : -1;
    return sample;
}

std::unique_ptr<Engine> attachedEngine(EngineKind kind, VideoItem &item)
{
    std::unique_ptr<Engine> engine = Engine::create(kind);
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

// A player screen that opens: a new engine, with its first picture.
Sample freshOpen(EngineKind kind, const QString &url, QQuickWindow &window, VideoItem &item)
{
    std::unique_ptr<Engine> engine = attachedEngine(kind, item);
    const Sample sample = ourOpen(*engine, url, window);
    release(std::move(engine), item);
    return sample;
}

// The mpv command-line player, driven over its JSON IPC socket.
class MpvPeer
{
public:
    MpvPeer(EngineKind kind, const QString &socketPath);
    ~MpvPeer();
    bool isReady() const { return m_socket.state() == QLocalSocket::ConnectedState; }
    Sample open(const QString &url);

private:
    void send(const QJsonArray &command);
    void readEvents(Sample &sample, const QElapsedTimer &clock);

    QProcess m_process;
    QLocalSocket m_socket;
};

QStringList peerArguments(EngineKind kind)
{
    const MpvBuffer cache = engineCache(kind);
    QStringList arguments{"--no-config", "--idle=yes", "--force-window=yes", "--geometry=640x360"};
    const auto add = [&](const QByteArray &name, const QVariant &value) {
        QString text = value.toString();
        if (value.typeId() == QMetaType::QVariantMap) {
            const QVariantMap map = value.toMap();
            text = map.firstKey() + QStringLiteral("=[") + map.first().toString() + u']';
        }
        arguments.append(QStringLiteral("--%1=%2").arg(QString::fromLatin1(name), text));
    };
    for (const auto &[name, value] : engineStartOptions(cache, kind != EngineKind::zeltoSoft))
        add(name, value);
    for (const auto &[name, value] : enginePresetOptions(kind, cache))
        add(name, value);
    // The same software OpenGL as ours, which mpv refuses unless asked.
    arguments << "--vo=gpu"
              << "--gpu-sw=yes"
              << "--pause=no"
              << "--user-agent=ZeltoTV-App/1.2.10";
    return arguments;
}

MpvPeer::MpvPeer(EngineKind kind, const QString &socketPath)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start("mpv", peerArguments(kind) << "--input-ipc-server=" + socketPath);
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
        if (event.value("event") == "playback-restart" && sample.frameMs < 0)
            sample.frameMs = now;
        if (event.value("name") == "time-pos" && event.value("data").toDouble() > 0 && sample.startedMs < 0)
            sample.startedMs = now;
    }
}

Sample MpvPeer::open(const QString &url)
{
    Sample sample;
    m_socket.readAll();
    QElapsedTimer clock;
    clock.start();
    send({"loadfile", url, "replace"});
    runUntil([&] {
        readEvents(sample, clock);
        return sample.frameMs >= 0 && sample.startedMs >= 0;
    });
    send({"stop"});
    runUntil([] { return false; }, 300);
    return sample;
}

struct Measured {
    std::vector<double> frame, started;
    void add(const Sample &sample)
    {
        if (sample.frameMs >= 0)
            frame.push_back(sample.frameMs);
        if (sample.startedMs >= 0)
            started.push_back(sample.startedMs);
    }
};

template <typename Open> Measured measure(Open open)
{
    open();
    Measured measured;
    for (int i = 0; i < runs; ++i)
        measured.add(open());
    return measured;
}

void report(const QString &name, const std::vector<double> &ours, const std::vector<double> &peer)
{
    bench::printCase({name, median(ours), 0, bench::peakMib(), static_cast<qint64>(ours.size()), "mpv", median(peer),
                      static_cast<qint64>(peer.size())});
}

// Each preset three ways: a new engine per open (as the player screen opens), the same engine
// opening again (as when zapping), and the mpv player loading into its running process.
void benchStream(const QString &streamName, const QString &url, QQuickWindow &window, VideoItem &item)
{
    for (const EngineKind kind :
         {EngineKind::zelto, EngineKind::zeltoSoft, EngineKind::zeltoCinema, EngineKind::zeltoZero}) {
        const Measured fresh = measure([&] { return freshOpen(kind, url, window, item); });
        std::unique_ptr<Engine> engine = attachedEngine(kind, item);
        const Measured again = measure([&] { return ourOpen(*engine, url, window); });
        release(std::move(engine), item);
        QTemporaryDir folder;
        MpvPeer peer(kind, folder.filePath("mpv.sock"));
        const Measured theirs = peer.isReady() ? measure([&] { return peer.open(url); }) : Measured{};
        const QString base = streamName + u'/' + nameOf(kind);
        report(base + "/first_frame", fresh.frame, theirs.frame);
        report(base + "/started", fresh.started, theirs.started);
        report(base + "/reopen_first_frame", again.frame, theirs.frame);
        report(base + "/reopen_started", again.started, theirs.started);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: bench_engine <hls url> <ts url>\n");
        return 2;
    }
    // The bench must not touch the viewer's settings (the hardware-decoding watch writes).
    PreferenceStore::setShared(std::make_shared<MemoryPreferenceStore>());
    QQuickWindow window;
    window.resize(640, 360);
    VideoItem item(window.contentItem());
    item.setSize(window.size());
    window.show();
    benchStream("hls", arguments[0], window, item);
    benchStream("ts", arguments[1], window, item);
    return 0;
}
