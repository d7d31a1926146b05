// The engine over real libmpv, on media served from loopback.
#include "common/event_bound.h"
#include "common/wait_for.h"
#include "engine_fixture.h"

#include "common/event_queue.h"
#include "common/fake_clock.h"
#include "common/task_wait.h"
#include "playback/mpv/hardware_decoding.h"
#include "playback/mpv/mpv_player.h"
#include "playback/video/video_item.h"
#include "printers.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <functional>
#include <mpv/client.h>
#include <qpa/qwindowsysteminterface.h>

using namespace zelto;
using namespace zelto::testing;

namespace {

constexpr int bound = eventBoundMs;

// Adds control over the folder in which hardware decoding looks for a decoder device.
class EnginePlayback : public EngineFixture
{
protected:
    // A device folder with a DRM render node, or with nothing when hardware is false.
    void giveDecoderDevice(bool hardware)
    {
        // An empty file at dri/renderD128 is what the hardware check finds. With hardware false,
        // the folder stays empty.
        if (hardware) {
            ASSERT_TRUE(QDir(m_devices.path()).mkpath("dri"));
            QFile node(m_devices.filePath("dri/renderD128"));
            ASSERT_TRUE(node.open(QIODevice::WriteOnly));
        }
        setHardwareDeviceFolder(m_devices.path());
    }
    void TearDown() override
    {
        // Restores the default device folder before the base teardown, so later tests do not look
        // in a deleted temporary folder.
        setHardwareDeviceFolder({});
        EngineFixture::TearDown();
    }

private:
    QTemporaryDir m_devices;
};

// Reads a libmpv property through the player, blocking on the task, and keeps only the value.
QVariant property(Engine &engine, const QByteArray &name)
{
    return awaitTask(engine.player()->getProperty(name)).value;
}

QStringList labelsOf(const QList<EngineTrack> &tracks)
{
    QStringList labels;
    for (const EngineTrack &track : tracks)
        labels.append(track.label);
    return labels;
}

// Id of the first selected track, or an empty string when none is selected.
QString selectedOf(const QList<EngineTrack> &tracks)
{
    for (const EngineTrack &track : tracks) {
        if (track.selected)
            return track.id;
    }
    return {};
}

// Runs once on the plain clip and once on HLS. pl_hw_probe is removed each time so that arming the
// hardware-decoding watch is seen afresh.
TEST_F(EnginePlayback, OpensPausedPlaysStartsAndCompletes)
{
    for (const QString &name : {TestMedia::get().clipName(), TestMedia::get().hlsName()}) {
        SCOPED_TRACE(name.toStdString());
        server().http().clearRequests();
        awaitTask(store()->remove("pl_hw_probe"));
        Engine &engine = makeEngine();
        int notifications = 0;
        QObject::connect(&engine, &Engine::changed, [&] { ++notifications; });

        awaitTask(engine.open(url(name)));
        EXPECT_FALSE(engine.playing());
        EXPECT_FALSE(engine.completed());
        ASSERT_TRUE(waitFor([&] { return !engine.buffering() && viewOf(engine)->framesDrawn() > 0; }, bound));
        // The clip's sound begins a frame before its picture, so libmpv may report the paused
        // first picture at 23 ms, a position above zero: that is the start, but nothing runs.
        EXPECT_FALSE(engine.playing()) << "an open stays paused";
        EXPECT_LT(engine.position(), 40) << "on its first picture";
        // The stored probe flag and started() flip together, at the first position above zero, so
        // they must agree here.
        EXPECT_EQ(store()->getBool("pl_hw_probe").has_value(), engine.started())
            << "the watch is armed with the first position above zero";

        awaitTask(engine.play());
        ASSERT_TRUE(waitFor([&] { return engine.started() && engine.playing(); }, bound));
        EXPECT_GT(engine.position(), 0);
        EXPECT_EQ(store()->getBool("pl_hw_probe"), true) << "the first position arms the hardware-decoding watch";
        ASSERT_TRUE(waitFor([&] { return engine.completed(); }, bound));
        EXPECT_TRUE(waitFor([&] { return !engine.playing(); }, bound)) << "the end keeps the last picture, paused";
        // The clip is 4000 ms long, and 250 ms covers container rounding. Every request the server
        // saw must carry the app's user agent.
        EXPECT_NEAR(engine.duration(), 4000, 250);
        EXPECT_GT(engine.buffer(), 0);
        EXPECT_GT(notifications, 3);
        EXPECT_TRUE(server().allRequestsHadUserAgent("ZeltoTV-App/1.2.10"));
    }
}

// Over the 4-second clip more than 20 positions arrive, while durations are signalled at most
// twice and state fewer than 10 times, so positions do not drive stateChanged.
TEST_F(EnginePlayback, PositionsSignalThePositionAlone)
{
    Engine &engine = makeEngine();
    int positions = 0;
    int durations = 0;
    int states = 0;
    QObject::connect(&engine, &Engine::positionChanged, [&] { ++positions; });
    QObject::connect(&engine, &Engine::durationChanged, [&] { ++durations; });
    QObject::connect(&engine, &Engine::stateChanged, [&] { ++states; });
    awaitTask(engine.open(url(TestMedia::get().clipName())));
    awaitTask(engine.play());
    ASSERT_TRUE(waitFor([&] { return engine.completed(); }, bound));
    EXPECT_GT(positions, 20);
    EXPECT_LE(durations, 2);
    EXPECT_LT(states, 10) << "playing, started and completed, not every position";
}

TEST_F(EnginePlayback, StartsAtTheStartPosition)
{
    Engine &engine = makeEngine();
    // Opens at 2000 ms; the reported position must be within 100 ms of it once buffering ends.
    awaitTask(engine.open(url(TestMedia::get().clipName()), 2000));
    ASSERT_TRUE(waitFor([&] { return engine.position() > 0 && !engine.buffering(); }, bound));
    EXPECT_NEAR(engine.position(), 2000, 100);

    // A new open goes back to the beginning and starts over.
    awaitTask(engine.open(url(TestMedia::get().clipName())));
    awaitTask(engine.play());
    ASSERT_TRUE(waitFor([&] { return engine.started(); }, bound));
    EXPECT_LT(engine.position(), 1500);
}

// The test media served from a thread of its own, so that holding this thread holds
// nothing libmpv reads.
class MediaServerThread
{
public:
    // The server is created on the worker thread and the call blocks until then, so url() works as
    // soon as the constructor returns.
    MediaServerThread()
    {
        m_thread.start();
        m_context->moveToThread(&m_thread);
        QObject::connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
        QMetaObject::invokeMethod(
            m_context, [this] { m_server = std::make_unique<MediaServer>(TestMedia::get().folder()); },
            Qt::BlockingQueuedConnection);
    }
    // The server is destroyed on its own thread before the thread quits. The context object is
    // then removed by the deleteLater connected to finished.
    ~MediaServerThread()
    {
        QMetaObject::invokeMethod(
            m_context, [this] { m_server.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    QString url(const QString &name) const { return m_server->url(name); }

private:
    QThread m_thread;
    QObject *m_context = new QObject;
    std::unique_ptr<MediaServer> m_server;
};

// A second client of a player's core. It hears the core's events from its start on, so it starts
// before the command whose events it awaits; while it holds the test thread, as a busy UI thread
// does, libmpv queues the player's own events.
class CoreWatcher
{
public:
    // Opens a second client on the player's core. If creation fails, the handle is null and every
    // holdUntil returns false.
    explicit CoreWatcher(MpvPlayer &player) : m_handle(mpv_create_client(player.handle().get(), "watcher"))
    {
        if (m_handle)
            mpv_observe_property(m_handle, 0, "time-pos", MPV_FORMAT_DOUBLE);
    }
    ~CoreWatcher()
    {
        if (m_handle)
            mpv_destroy(m_handle);
    }
    CoreWatcher(const CoreWatcher &) = delete;
    CoreWatcher &operator=(const CoreWatcher &) = delete;

    // Blocks on mpv_wait_event, passing the remaining time in seconds. Returns true as soon as
    // seen accepts an event, and false at the deadline or without a handle.
    bool holdUntil(const std::function<bool(const mpv_event &)> &seen, int boundMs)
    {
        QDeadlineTimer deadline(boundMs);
        bool held = false;
        while (m_handle && !held && !deadline.hasExpired())
            held = seen(*mpv_wait_event(m_handle, deadline.remainingTime() / 1000.0));
        return held;
    }

    // The answer to a load and the entry's events then wait to be read in one go.
    bool holdUntil(mpv_event_id awaited, int boundMs)
    {
        return holdUntil([&](const mpv_event &event) { return event.event_id == awaited; }, boundMs);
    }

    // The watcher's first position is the one it finds; each after it is one more that the
    // player has queued too.
    bool holdUntilPositions(int count, int boundMs)
    {
        // Starts at -1 so the observation's first report is not counted; a count of 3 returns
        // after the fourth property change.
        int positions = -1;
        return holdUntil(
            [&](const mpv_event &event) {
                if (event.event_id == MPV_EVENT_PROPERTY_CHANGE)
                    ++positions;
                return positions >= count;
            },
            boundMs);
    }

private:
    mpv_handle *m_handle;
};

// The media is served from its own thread, so holding the test thread stalls only the player's
// event reading, not the HTTP server. The live stream's load ends with its opening, and the
// missing file's load ends with END_FILE.
TEST_F(EnginePlayback, ALoadEndsWhenItsAnswerAndItsOutcomeAreReadTogether)
{
    const MediaServerThread media;
    const struct {
        QString name;
        mpv_event_id outcomeEvent;
        MpvLoad outcome;
    } rows[] = {
        // A live stream never ends, so only its opening can end the load.
        {TestMedia::get().liveName(), MPV_EVENT_FILE_LOADED, MpvLoad::opened},
        {QStringLiteral("missing.ts"), MPV_EVENT_END_FILE, MpvLoad::ended},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        MpvPlayer &player = *makeEngine().player();
        CoreWatcher watcher(player);
        // The load starts here, and its result is read only after the watcher has let its events
        // pile up.
        RunningTask<MpvLoad> load(player.loadFile(media.url(row.name), {}));
        ASSERT_TRUE(watcher.holdUntil(row.outcomeEvent, bound));
        EXPECT_EQ(load.result(bound), row.outcome);
    }
}

// Zapping: positions that the previous stream reported just before the open are no start.
// A start of the new clip comes with its own first picture, at most 23 ms in.
TEST_F(EnginePlayback, AnOpenOverPlayingMediaStartsOnlyWithTheNewMedia)
{
    const MediaServerThread media;
    Engine &engine = makeEngine();
    awaitTask(engine.open(media.url(TestMedia::get().clipName())));
    // Five zaps in a row, each one opening the clip again over the clip that is still playing.
    for (int zap = 0; zap < 5; ++zap) {
        awaitTask(engine.play());
        ASSERT_TRUE(waitFor([&] { return engine.started() && engine.playing(); }, bound));
        // A busy UI thread: libmpv's positions of the playing clip queue up meanwhile.
        ASSERT_TRUE(CoreWatcher(*engine.player()).holdUntilPositions(3, bound));
        // A start with the position at or above 40 ms can only come from the old clip, since the
        // new one starts at most 23 ms in.
        const auto startedByTheOldClip = [&] { return engine.started() && engine.position() >= 40; };
        bool startedEarly = false;
        const auto watch =
            QObject::connect(&engine, &Engine::changed, [&] { startedEarly = startedEarly || startedByTheOldClip(); });
        awaitTask(engine.open(media.url(TestMedia::get().clipName())));
        QObject::disconnect(watch);
        EXPECT_FALSE(startedEarly || startedByTheOldClip()) << "zap " << zap;
    }
}

// libmpv tells of positions with the pictures it hands on: the start of a stream of one
// picture a second is known with its first picture, not a second later with the next.
TEST_F(EnginePlayback, AStartIsKnownWithTheFirstPicture)
{
    // The slow media shows one picture a second, so a start position under 500 ms shows that the
    // start came with the first picture.
    Engine &engine = makeEngine();
    awaitTask(engine.open(url(TestMedia::get().slowName())));
    awaitTask(engine.play());
    ASSERT_TRUE(waitFor([&] { return engine.started(); }, bound));
    EXPECT_LT(engine.position(), 500);
}

TEST_F(EnginePlayback, ReportsFailuresBeforeTheFirstPositionOnly)
{
    // Each address that is not a network stream yields exactly one "error" report.
    const QString refused[] = {"av://lavfi:testsrc", "edl://%10%/etc/passwd", "memory://hello", "file:///etc/passwd",
                               "/etc/passwd"};
    for (const QString &address : refused) {
        Engine &engine = makeEngine();
        QStringList reasons;
        engine.setOnError([&](const QString &reason) { reasons.append(reason); });
        awaitTask(engine.open(address));
        EXPECT_EQ(reasons, QStringList{"error"}) << address.toStdString();
    }

    Engine &missing = makeEngine();
    QStringList reasons;
    missing.setOnError([&](const QString &reason) { reasons.append(reason); });
    awaitTask(missing.open(url("missing.ts")));
    EXPECT_EQ(reasons, QStringList{"error"}) << "one report for one failed stream";
    // One request shows the failed stream was not retried.
    EXPECT_EQ(server().http().requestsTo("/missing.ts").size(), 1);

    Engine &playing = makeEngine();
    QStringList late;
    playing.setOnError([&](const QString &reason) { late.append(reason); });
    awaitTask(playing.open(url(TestMedia::get().clipName())));
    awaitTask(playing.play());
    ASSERT_TRUE(waitFor([&] { return playing.started(); }, bound));
    // The failing load goes to the player directly after the start. It returns ended but reaches
    // no error handler.
    EXPECT_EQ(awaitTask(playing.player()->loadFile(url("missing.ts"), {})), MpvLoad::ended);
    EXPECT_TRUE(late.isEmpty()) << "a failure after the first position is libmpv's to recover from";
}

// Runs with a decoder device present. Both exo kinds map to their zelto counterparts. Without an
// explicit hw, the setting decides, except for the compatible preset, which decodes in software.
// An explicit hw overrides in either direction. Engines made by create are outside the fixture's
// list, so each one is released by hand.
TEST_F(EnginePlayback, MapsKindsAndHardwareDecoding)
{
    struct Row {
        EngineKind kind;
        std::optional<bool> hw;
        bool setting;
        EngineKind played;
        QString name;
        QString hwdec;
    };
    const Row rows[] = {
        {EngineKind::exo, std::nullopt, true, EngineKind::zelto, "ZeltoPlayer", "auto-safe"},
        {EngineKind::exoZero, std::nullopt, true, EngineKind::zeltoZero, "ZeltoPlayer Zero delay (beta)", "auto-safe"},
        {EngineKind::zelto, std::nullopt, false, EngineKind::zelto, "ZeltoPlayer", "no"},
        {EngineKind::zeltoSoft, std::nullopt, true, EngineKind::zeltoSoft, "ZeltoPlayer Compatible", "no"},
        {EngineKind::zeltoSoft, true, true, EngineKind::zeltoSoft, "ZeltoPlayer Compatible", "auto-safe"},
        {EngineKind::zeltoCinema, false, true, EngineKind::zeltoCinema, "ZeltoPlayer Cinema", "no"},
    };
    giveDecoderDevice(true);
    for (const Row &row : rows) {
        awaitTask(Settings::setHwdec(row.setting));
        const std::unique_ptr<Engine> engine = Engine::create(row.kind, row.hw);
        EXPECT_EQ(engine->kind(), row.played);
        EXPECT_EQ(engine->name(), row.name);
        EXPECT_EQ(engine->zero(), row.played == EngineKind::zeltoZero);
        EXPECT_EQ(property(*engine, "hwdec").toString(), row.hwdec) << row.name.toStdString();
        release(*engine);
    }
}

// Without a device, hwdec is "no" even when hw is requested, and the stored setting stays on.
TEST_F(EnginePlayback, DecodesInSoftwareFromTheStartOnAMachineWithoutADecoderDevice)
{
    giveDecoderDevice(false);
    awaitTask(Settings::setHwdec(true));
    for (const EngineKind kind : {EngineKind::zelto, EngineKind::zeltoCinema, EngineKind::exoZero}) {
        const std::unique_ptr<Engine> engine = Engine::create(kind, true);
        EXPECT_EQ(property(*engine, "hwdec").toString(), "no") << engine->name().toStdString();
        release(*engine);
    }
    EXPECT_TRUE(Settings::hwdec()) << "the viewer's choice stays as it was";
}

// The buffer sizes give 8, 20, 45 and 90 seconds, while the cinema preset gives 120 s and 500 MiB
// even at low. The back-buffer figures fit a quarter of the max, rounded down, at most 64 MiB: 150
// / 4 = 37.5 gives 37, and 400 / 4 = 100 gives 64. exo at high matches the compatible preset at
// high.
TEST_F(EnginePlayback, ReadsBackTheCacheOptionsOfEachPreset)
{
    struct Row {
        EngineKind kind;
        BufferSize size;
        double seconds;
        qint64 maxMiB;
        qint64 backMiB;
    };
    const Row rows[] = {
        {EngineKind::zelto, BufferSize::low, 8, 48, 12},          {EngineKind::zelto, BufferSize::normal, 20, 150, 37},
        {EngineKind::zeltoSoft, BufferSize::high, 45, 250, 62},   {EngineKind::zelto, BufferSize::max, 90, 400, 64},
        {EngineKind::zeltoCinema, BufferSize::low, 120, 500, 64}, {EngineKind::exo, BufferSize::high, 45, 250, 62},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(nameOf(row.kind).toStdString() + " " + nameOf(row.size).toStdString());
        awaitTask(Settings::setBuffer(row.size));
        const std::unique_ptr<Engine> engine = Engine::create(row.kind);
        EXPECT_EQ(property(*engine, "cache").toBool(), true);
        EXPECT_EQ(property(*engine, "cache-secs").toDouble(), row.seconds);
        EXPECT_EQ(property(*engine, "demuxer-readahead-secs").toDouble(), row.seconds);
        // 1048576 bytes per MiB.
        EXPECT_EQ(property(*engine, "demuxer-max-bytes").toLongLong(), row.maxMiB * 1048576);
        EXPECT_EQ(property(*engine, "demuxer-max-back-bytes").toLongLong(), row.backMiB * 1048576);
        EXPECT_EQ(property(*engine, "network-timeout").toDouble(), 20);
        EXPECT_EQ(property(*engine, "stream-lavf-o").toMap(),
                  (QVariantMap{{"reconnect", "1"}, {"reconnect_streamed", "1"}, {"reconnect_delay_max", "5"}}));
        EXPECT_EQ(property(*engine, "scale").toString(), row.kind == EngineKind::zeltoCinema ? "spline36" : "bilinear");
        release(*engine);
    }
}

// Even with the largest buffer setting, the zero-delay preset turns the cache off. It uses a 16
// MiB demuxer limit, 0.5 s analysis, a 0.1 s audio buffer, a 15 s timeout and a 3 s reconnect
// delay, against 20 s and 5 s for the cached presets.
TEST_F(EnginePlayback, ZeroLatencyTurnsTheCacheOff)
{
    awaitTask(Settings::setBuffer(BufferSize::max));
    const std::unique_ptr<Engine> engine = Engine::create(EngineKind::zeltoZero);
    EXPECT_EQ(property(*engine, "cache").toBool(), false);
    EXPECT_EQ(property(*engine, "cache-pause").toBool(), false);
    EXPECT_EQ(property(*engine, "demuxer-max-bytes").toLongLong(), 16 * 1048576);
    // Only checks that cache-secs is not 2.0.
    EXPECT_NE(property(*engine, "cache-secs").toDouble(), 2.0);
    EXPECT_EQ(property(*engine, "demuxer-lavf-analyzeduration").toDouble(), 0.5);
    EXPECT_EQ(property(*engine, "audio-buffer").toDouble(), 0.1);
    EXPECT_EQ(property(*engine, "video-sync").toString(), "audio");
    EXPECT_EQ(property(*engine, "network-timeout").toDouble(), 15);
    EXPECT_EQ(property(*engine, "stream-lavf-o").toMap(),
              (QVariantMap{{"reconnect", "1"}, {"reconnect_streamed", "1"}, {"reconnect_delay_max", "3"}}));
    release(*engine);
}

// A channel change waits neither for the old stream's next picture, which libmpv would hand
// the view ahead of its time, nor for more decoder threads than a stream needs.
TEST_F(EnginePlayback, EveryPresetLetsANewStreamStartAtOnce)
{
    for (const EngineKind kind : engineKinds()) {
        const std::unique_ptr<Engine> engine = Engine::create(kind);
        EXPECT_EQ(property(*engine, "video-timing-offset").toDouble(), 0) << nameOf(kind).toStdString();
        // The low-latency profile of the zero-delay preset decodes on one.
        const int threads = engine->zero() ? 1 : std::min(QThread::idealThreadCount() + 1, 8);
        EXPECT_EQ(property(*engine, "vd-lavc-threads").toInt(), threads) << nameOf(kind).toStdString();
        release(*engine);
    }
}

TEST_F(EnginePlayback, EveryPlayerIsHardened)
{
    const std::unique_ptr<Engine> engine = Engine::create(EngineKind::zelto);
    // The video output must be libmpv's render API. User config, scripts, overlays, ytdl, the
    // on-screen controller, default input, keyboard input and the terminal must all be off.
    EXPECT_EQ(property(*engine, "vo").toList().value(0).toMap().value("name").toString(), "libmpv");
    for (const QByteArray name : {"config", "load-scripts", "load-stats-overlay", "load-osd-console", "ytdl", "osc",
                                  "input-default-bindings", "input-vo-keyboard", "terminal"})
        EXPECT_EQ(property(*engine, name).toBool(), false) << name.constData();
    EXPECT_EQ(property(*engine, "title").toString(), "Zelto TV");
    EXPECT_EQ(property(*engine, "audio-pitch-correction").toBool(), false);
    release(*engine);
}

// What every preset hands ffmpeg's demuxer: the network protocols it may open, and for the
// low-latency preset no demuxer buffering besides.
TEST_F(EnginePlayback, EveryPresetKeepsTheProtocolAllowList)
{
    // Every preset gets this protocol list, and the zero-delay one adds +nobuffer.
    const QString allowed = "udp,rtp,tcp,tls,data,file,http,https,crypto";
    const QVariantMap cached{{"protocol_whitelist", allowed}};
    const QVariantMap lowLatency{{"protocol_whitelist", allowed}, {"fflags", "+nobuffer"}};
    for (const EngineKind kind : engineKinds()) {
        const std::unique_ptr<Engine> engine = Engine::create(kind);
        EXPECT_EQ(property(*engine, "demuxer-lavf-o").toMap(), engine->zero() ? lowLatency : cached)
            << nameOf(kind).toStdString();
        release(*engine);
    }
}

TEST_F(EnginePlayback, LabelsAndSelectsAudioTracks)
{
    Engine &engine = makeEngine();
    awaitTask(engine.open(url(TestMedia::get().audioTracksName())));
    ASSERT_TRUE(waitFor([&] { return !engine.buffering(); }, bound));
    EngineTracks tracks = awaitTask(engine.tracks());
    // The labels follow the same rules as the label table. Track 1 is selected by default.
    EXPECT_EQ(labelsOf(tracks.audio), (QStringList{"English · ENG", "English (eng)", "TUR", "#4"}));
    EXPECT_EQ(selectedOf(tracks.audio), "1");

    awaitTask(engine.selectAudio("3"));
    EXPECT_EQ(selectedOf(awaitTask(engine.tracks()).audio), "3");
    // Selecting the unknown id 9 leaves track 3 selected.
    awaitTask(engine.selectAudio("9"));
    EXPECT_EQ(selectedOf(awaitTask(engine.tracks()).audio), "3") << "an unknown id changes nothing";
}

TEST_F(EnginePlayback, TurnsSubtitlesOffAndOn)
{
    Engine &plain = makeEngine();
    awaitTask(plain.open(url(TestMedia::get().clipName())));
    // A clip without subtitles offers only "off", and it is selected.
    EXPECT_EQ(awaitTask(plain.tracks()).subtitles, (QList<EngineTrack>{{"off", "", true}}));

    Engine &engine = makeEngine();
    // A VideoItem bound to the player is what exposes the rendered subtitle text.
    VideoItem view;
    view.setPlayer(engine.player());
    awaitTask(engine.open(url(TestMedia::get().subtitledName())));
    awaitTask(engine.selectSub("1"));
    EngineTracks tracks = awaitTask(engine.tracks());
    EXPECT_EQ(tracks.subtitles, (QList<EngineTrack>{{"off", "", false}, {"1", "ENG", true}}));
    awaitTask(engine.play());
    ASSERT_TRUE(waitFor([&] { return view.subtitleText() == "Hello subtitle"; }, bound));

    awaitTask(engine.selectSub("off"));
    EXPECT_EQ(selectedOf(awaitTask(engine.tracks()).subtitles), "off");
    EXPECT_TRUE(waitFor([&] { return view.subtitleText().isEmpty(); }, bound));
    awaitTask(engine.selectSub("7"));
    // Selecting the unknown id 7 leaves "off" selected.
    EXPECT_EQ(selectedOf(awaitTask(engine.tracks()).subtitles), "off") << "an unknown id changes nothing";
}

TEST_F(EnginePlayback, TheViewPausesWhenTheApplicationGoesToTheBackground)
{
    Engine &engine = makeEngine();
    VideoItem view;
    view.setPlayer(engine.player());
    awaitTask(engine.open(url(TestMedia::get().clipName())));
    awaitTask(engine.play());
    ASSERT_TRUE(waitFor([&] { return engine.playing(); }, bound));

    // Handling and then flushing delivers the state change before pause is read.
    const auto becomes = [](Qt::ApplicationState state) {
        QWindowSystemInterface::handleApplicationStateChanged(state);
        QWindowSystemInterface::flushWindowSystemEvents();
    };
    becomes(Qt::ApplicationInactive);
    EXPECT_EQ(property(engine, "pause").toBool(), false) << "another window in front is no background";
    becomes(Qt::ApplicationHidden);
    EXPECT_EQ(property(engine, "pause").toBool(), true);
    // Returns to active so the application is not left hidden for whatever runs next.
    becomes(Qt::ApplicationActive);
}

// With nothing open, there is no frame. The pattern media is red at the top centre and blue at the
// bottom centre. Waiting for the view's red pixel makes sure a picture has been drawn before
// frame() is asked.
TEST_F(EnginePlayback, FrameIsAJpegOfTheVideoSize)
{
    Engine &engine = makeEngine();
    EXPECT_EQ(awaitTask(engine.frame()), std::nullopt) << "nothing open, no picture";
    awaitTask(engine.open(url(TestMedia::get().patternName())));
    ASSERT_TRUE(waitFor([&] { return qRed(viewOf(engine)->picture().pixel(160, 60)) > 200; }, bound));
    const std::optional<QByteArray> jpeg = awaitTask(engine.frame());
    ASSERT_TRUE(jpeg.has_value());
    const QImage picture = QImage::fromData(*jpeg, "JPG");
    EXPECT_EQ(picture.size(), QSize(320, 240));
    EXPECT_GT(qRed(picture.pixel(160, 60)), 200);
    EXPECT_GT(qBlue(picture.pixel(160, 180)), 200);
}

TEST_F(EnginePlayback, ControlsReachLibmpv)
{
    Engine &engine = makeEngine();
    awaitTask(engine.open(url(TestMedia::get().clipName())));
    ASSERT_TRUE(waitFor([&] { return !engine.buffering(); }, bound));

    // Seeks to 3000 ms; a seek to -5000 must clamp to the start.
    awaitTask(engine.seek(3000));
    EXPECT_TRUE(waitFor([&] { return qAbs(engine.position() - 3000) < 100; }, bound));
    awaitTask(engine.seek(-5000));
    EXPECT_TRUE(waitFor([&] { return engine.position() < 100; }, bound)) << "a negative seek goes to 0";

    awaitTask(engine.setRate(1.25));
    EXPECT_TRUE(waitFor([&] { return engine.rate() == 1.25; }, bound));
    // Muting sets the volume to 0, and unmuting sets it back to 100.
    awaitTask(engine.mute(true));
    EXPECT_EQ(property(engine, "volume").toDouble(), 0);
    awaitTask(engine.mute(false));
    EXPECT_EQ(property(engine, "volume").toDouble(), 100);

    awaitTask(engine.playOrPause());
    EXPECT_TRUE(waitFor([&] { return engine.playing(); }, bound));
    awaitTask(engine.playOrPause());
    EXPECT_TRUE(waitFor([&] { return !engine.playing(); }, bound));

    // After stop, libmpv is idle and the volume stays at 0.
    awaitTask(engine.stop());
    EXPECT_EQ(property(engine, "volume").toDouble(), 0) << "a stopped engine stays silent";
    EXPECT_EQ(property(engine, "idle-active").toBool(), true);
}

TEST_F(EnginePlayback, OpenWaitsForTheViewsRenderContext)
{
    // The fake clock holds the open's bound timer still, so only attaching the view can let the
    // open go on.
    FakeClock clock;
    Engine &engine = makeEngine(EngineKind::zelto, false);
    RunningTask<void> open(engine.open(url(TestMedia::get().patternName())));
    drainEventQueue();
    // The open waits for the view: only the view or its bound, a timer of the fake clock, lets it on.
    EXPECT_FALSE(open.finished());
    EXPECT_EQ(clock.activeTimerCount(), 1);
    EXPECT_TRUE(server().http().requests().isEmpty()) << "nothing is loaded before the picture can go somewhere";
    // Attaching the view finishes the open without advancing the clock.
    attachView(engine);
    open.result(bound);
    EXPECT_TRUE(waitFor([&] { return qRed(viewOf(engine)->picture().pixel(160, 60)) > 200; }, bound))
        << "the first stream shows its picture";
}

TEST_F(EnginePlayback, OpenWithoutAViewGoesAheadAfterTheBound)
{
    FakeClock clock;
    Engine &engine = makeEngine(EngineKind::zelto, false);
    RunningTask<void> open(engine.open(url(TestMedia::get().clipName())));
    // One millisecond short of the bound, the open is still waiting and nothing has been
    // requested; the last millisecond lets it load.
    clock.advance(ZeltoEngine::renderContextWaitMs - 1);
    drainEventQueue();
    EXPECT_FALSE(open.finished());
    EXPECT_EQ(clock.activeTimerCount(), 1); // the bound, still waiting
    EXPECT_TRUE(server().http().requests().isEmpty());
    clock.advance(1);
    open.result(bound);
    EXPECT_FALSE(server().http().requests().isEmpty());
}

TEST_F(EnginePlayback, StopAndDisposeNeverFail)
{
    // Stop, dispose and a second stop all succeed on an idle engine, and frame and tracks then
    // answer empty.
    Engine &idle = makeEngine();
    awaitTask(idle.stop());
    idle.dispose();
    awaitTask(idle.stop());
    EXPECT_EQ(awaitTask(idle.frame()), std::nullopt);
    EXPECT_TRUE(awaitTask(idle.tracks()).audio.isEmpty());

    Engine &opening = makeEngine();
    const QPointer<MpvPlayer> player = opening.player();
    int notifications = 0;
    RunningTask<void> open(opening.open(url(TestMedia::get().clipName())));
    // Connected after the open started but before dispose, so any notification from the pending
    // open would be counted.
    QObject::connect(&opening, &Engine::changed, [&] { ++notifications; });
    opening.dispose();
    open.result(bound);
    // Once the player is gone, no event of it can come any more.
    ASSERT_TRUE(waitFor([&] { return player.isNull(); }, bound));
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(opening.player(), nullptr);
}

TEST_F(EnginePlayback, ZeroLatencyOpenStartsTheCatchUpWatch)
{
    // With hardware decoding off, the catch-up watch is the only timer the clock can count. The
    // cached exo kind arms none, exoZero arms one, and dispose removes it.
    awaitTask(Settings::setHwdec(false)); // no hardware-decoding watch timer
    FakeClock clock;
    Engine &cached = makeEngine(EngineKind::exo);
    awaitTask(cached.open(url(TestMedia::get().clipName())));
    EXPECT_EQ(clock.activeTimerCount(), 0);
    Engine &zero = makeEngine(EngineKind::exoZero);
    awaitTask(zero.open(url(TestMedia::get().clipName())));
    EXPECT_EQ(clock.activeTimerCount(), 1);
    zero.dispose();
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

} // namespace
