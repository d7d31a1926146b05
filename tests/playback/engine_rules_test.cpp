// Rules of the engine that need no libmpv: labels, track lists, the start seek, names, the
// live catch-up and the outside player.
#include "common/fake_clock.h"
#include "common/task_wait.h"
#include "playback/engine.h"
#include "playback/start_options.h"
#include "playback/tracks.h"
#include "printers.h"
#include "settings/translations.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

using namespace zelto;
using zelto::testing::awaitTask;

namespace {

// The rows show the label rules. Title and upper-cased language are trimmed and joined with " · ".
// If the title already names the language as a word of its own, as in "ENG stereo" or "English
// (eng)", the title stands alone. A title that only begins with those letters, as "Engelsk", still
// gets " · ENG". With neither title nor language, the label is "#" plus the id, so "", "", "2"
// gives "#2".
TEST(EngineTrackLabel, CombinesTitleLanguageAndId)
{
    struct Row {
        QString title, language, id, label;
    };
    const Row rows[] = {
        {"English", "eng", "1", "English · ENG"},
        {"English (eng)", "eng", "2", "English (eng)"},
        {"ENG stereo", "eng", "2", "ENG stereo"},
        {"Engelsk", "eng", "2", "Engelsk · ENG"},
        {"  Director's cut  ", " en ", "3", "Director's cut · EN"},
        {"", "tur", "4", "TUR"},
        {"", "", "2", "#2"},
        {"  ", "  ", "7", "#7"},
        {"Commentary", "", "5", "Commentary"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(engineTrackLabel(row.title, row.language, row.id), row.label) << row.title.toStdString();
}

// Builds one entry in the shape of libmpv's track-list. Type and id are always set, while title
// and lang are set only when non-empty, so a missing key is what the labels see for an empty
// value.
QVariantMap track(const QString &type, qint64 id, const QString &title = {}, const QString &lang = {})
{
    QVariantMap map{{"type", type}, {"id", id}};
    if (!title.isEmpty())
        map.insert("title", title);
    if (!lang.isEmpty())
        map.insert("lang", lang);
    return map;
}

// The selected audio id is passed as the number 2 and the subtitle id as the string "1", and both
// still match, so ids compare across numeric and text forms. The video entry is left out, and
// subtitles begin with an "off" entry that has an empty label.
TEST(EngineTracksOf, ListsAudioAndSubtitlesAfterTheOffEntry)
{
    const QVariantList list{track("video", 1), track("audio", 1, "Main", "eng"), track("audio", 2, {}, "tur"),
                            track("sub", 1, {}, "eng"), track("sub", 2, "Signs")};
    const EngineTracks tracks = engineTracksOf(list, qint64(2), "1");
    EXPECT_EQ(tracks.audio, (QList<EngineTrack>{{"1", "Main · ENG", false}, {"2", "TUR", true}}));
    EXPECT_EQ(tracks.subtitles, (QList<EngineTrack>{{"off", "", false}, {"1", "ENG", true}, {"2", "Signs", false}}));
}

// "off" is selected whenever no subtitle would show. That covers an empty list even with sid
// "auto", a sid of false, and "no". With a subtitle track present, "auto" or a real id leaves
// "off" unselected.
TEST(EngineTracksOf, OffIsSelectedWhenNoSubtitleIsShown)
{
    struct Row {
        QVariantList list;
        QVariant sid;
        bool offSelected;
    };
    const Row rows[] = {
        {{}, "auto", true},
        {{}, "no", true},
        {{track("sub", 1)}, false, true},
        {{track("sub", 1)}, "no", true},
        {{track("sub", 1)}, "auto", false},
        {{track("sub", 1)}, "1", false},
    };
    for (const Row &row : rows) {
        const EngineTracks tracks = engineTracksOf(row.list, "no", row.sid);
        ASSERT_FALSE(tracks.subtitles.isEmpty());
        EXPECT_EQ(tracks.subtitles.first().id, "off");
        EXPECT_EQ(tracks.subtitles.first().selected, row.offSelected) << row.sid.toString().toStdString();
    }
}

// The 30-minute start stays pending until a reported duration strictly exceeds it. 20 minutes and
// exactly 30 minutes return nothing. 95 minutes returns the 30-minute seek and clears pending, so
// the 96-minute duration after it gets nothing.
TEST(EngineStart, SeeksOnceWhenTheDurationFirstExceedsTheStart)
{
    std::optional<qint64> pending = 30 * 60'000;
    EXPECT_EQ(takeStartSeek(pending, 20 * 60'000), std::nullopt);
    EXPECT_EQ(pending, 30 * 60'000) << "a shorter duration keeps the start pending";
    EXPECT_EQ(takeStartSeek(pending, 30 * 60'000), std::nullopt);
    EXPECT_EQ(takeStartSeek(pending, 95 * 60'000), 30 * 60'000);
    EXPECT_EQ(pending, std::nullopt);
    EXPECT_EQ(takeStartSeek(pending, 96 * 60'000), std::nullopt) << "only one seek";
}

// The names go through the translations, so the language is set first. Switching to "tr" changes
// only the translated suffix of the compatible preset.
TEST(EngineName, NamesEveryPreset)
{
    L::setLang("en");
    const QPair<EngineKind, QString> rows[] = {
        {EngineKind::zelto, "ZeltoPlayer"},
        {EngineKind::zeltoSoft, "ZeltoPlayer Compatible"},
        {EngineKind::zeltoCinema, "ZeltoPlayer Cinema"},
        {EngineKind::zeltoZero, "ZeltoPlayer Zero delay (beta)"},
        {EngineKind::exo, "ExoPlayer"},
        {EngineKind::exoZero, "ExoPlayer Zero delay (beta)"},
    };
    for (const auto &[kind, name] : rows)
        EXPECT_EQ(engineName(kind), name);
    L::setLang("tr");
    EXPECT_EQ(engineName(EngineKind::zeltoSoft), "ZeltoPlayer Uyumlu");
}

// An engine whose state the test sets; it records the rates asked for.
class ScriptedEngine final : public Engine
{
public:
    explicit ScriptedEngine(EngineKind kind) : Engine(kind) {}

    // Sets exactly the values the catch-up watch reads. The rate goes through setPlaybackRate
    // rather than setRate, so setting the state never adds to rates.
    void setState(bool playing, qint64 positionMs, qint64 bufferMs, double rate)
    {
        setPlaying(playing);
        setPosition(positionMs);
        setBuffer(bufferMs);
        setPlaybackRate(rate);
    }
    using Engine::setBuffer;
    using Engine::setBuffering;
    using Engine::setDuration;
    using Engine::setPlaying;
    using Engine::setPosition;
    // Exposes the protected catch-up restart, so the watch can run without any open.
    void startWatch() { restartCatchUp(); }
    void poke() { notify(); }
    void fail() { reportError(); }

    // Every rate passed to setRate, in order; a request from the catch-up watch shows up here.
    QList<double> rates;

    QCoro::Task<void> open(QString, std::optional<qint64>) override { co_return; }
    QCoro::Task<void> play() override { co_return; }
    QCoro::Task<void> pause() override { co_return; }
    QCoro::Task<void> stop() override { co_return; }
    QCoro::Task<void> seek(qint64) override { co_return; }
    // Applies the rate as well as recording it, so engine.rate() reflects the last request and a
    // test can feed it back into setState.
    QCoro::Task<void> setRate(double rate) override
    {
        rates.append(rate);
        setPlaybackRate(rate);
        co_return;
    }
    QCoro::Task<void> mute(bool) override { co_return; }
    QCoro::Task<EngineTracks> tracks() override { co_return EngineTracks{}; }
    QCoro::Task<void> selectAudio(QString) override { co_return; }
    QCoro::Task<void> selectSub(QString) override { co_return; }
    QCoro::Task<std::optional<QByteArray>> frame() override { co_return std::nullopt; }
};

// The watch decides once per 1000 ms of the fake clock: nothing has been asked at 999 ms, and one
// decision is made at 1000. At rate 1.0, a lead above 2000 ms asks for 1.08: 2001 does, 2000 does
// not. At 1.08, a lead below 700 ms asks for 1.0: 699 does, 700 does not. Any other rate, such as
// 1.07, is left alone, and so is a paused engine.
TEST(EngineCatchUp, SpeedsUpAboveTwoSecondsOfLeadAndBackBelowSevenTenths)
{
    struct Row {
        qint64 leadMs;
        double rate;
        bool playing;
        QList<double> asked;
    };
    const Row rows[] = {
        {2500, 1.0, true, {1.08}}, {2001, 1.0, true, {1.08}}, {2000, 1.0, true, {}},  {1500, 1.08, true, {}},
        {500, 1.08, true, {1.0}},  {699, 1.08, true, {1.0}},  {700, 1.08, true, {}},  {500, 1.0, true, {}},
        {2500, 1.07, true, {}},    {2500, 1.0, false, {}},    {500, 1.08, false, {}},
    };
    for (const Row &row : rows) {
        zelto::testing::FakeClock clock;
        ScriptedEngine engine(EngineKind::zeltoZero);
        engine.startWatch();
        // Position 10000 and buffer end 10000 + leadMs make the lead exactly leadMs.
        engine.setState(row.playing, 10'000, 10'000 + row.leadMs, row.rate);
        clock.advance(999);
        EXPECT_TRUE(engine.rates.isEmpty());
        clock.advance(1);
        EXPECT_EQ(engine.rates, row.asked) << "lead " << row.leadMs << " at " << row.rate;
    }
}

// Tick one: a lead of 2500 at 1.0 asks for 1.08. Tick two: a lead of 1500 at 1.08 sits between the
// thresholds, so nothing is asked. Tick three: a lead of 500 asks for 1.0. Feeding engine.rate()
// back carries each asked rate into the next tick.
TEST(EngineCatchUp, KeepsTheSpeedUpUntilTheLeadIsShortAgain)
{
    zelto::testing::FakeClock clock;
    ScriptedEngine engine(EngineKind::exoZero);
    engine.startWatch();
    engine.setState(true, 0, 2500, 1.0);
    clock.advance(1000);
    engine.setState(true, 1000, 2500, engine.rate());
    clock.advance(1000);
    engine.setState(true, 2000, 2500, engine.rate());
    clock.advance(1000);
    EXPECT_EQ(engine.rates, (QList<double>{1.08, 1.0}));
}

// A cached kind arms no timer, and the zero-delay kind arms exactly one even when started twice.
// After dispose, 5000 ms with a 5000 ms lead asks for nothing and leaves no timer running.
TEST(EngineCatchUp, RunsOnlyForZeroLatencyAndEndsWithDispose)
{
    zelto::testing::FakeClock clock;
    ScriptedEngine cached(EngineKind::zelto);
    cached.startWatch();
    EXPECT_EQ(clock.activeTimerCount(), 0);
    ScriptedEngine zero(EngineKind::zeltoZero);
    zero.startWatch();
    zero.startWatch();
    EXPECT_EQ(clock.activeTimerCount(), 1) << "a new open replaces the watch";
    zero.setState(true, 0, 5000, 1.0);
    zero.dispose();
    clock.advance(5000);
    EXPECT_EQ(clock.activeTimerCount(), 0);
    EXPECT_TRUE(zero.rates.isEmpty());
}

// Before dispose, one notify and one error each get through. After it, both are dropped, so the
// counts stay at one.
TEST(EngineDispose, EndsNotificationsAndTheErrorHandler)
{
    ScriptedEngine engine(EngineKind::zelto);
    int notified = 0;
    QStringList reasons;
    QObject::connect(&engine, &Engine::changed, [&] { ++notified; });
    engine.setOnError([&](const QString &reason) { reasons.append(reason); });
    engine.poke();
    engine.fail();
    engine.dispose();
    engine.poke();
    engine.fail();
    EXPECT_TRUE(engine.disposed());
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(reasons, QStringList{"error"});
}

// The properties whose notify signal a change sends, by name.
QStringList notifiedBy(ScriptedEngine &engine, const std::function<void()> &change)
{
    // Starts at propertyOffset so that only Engine's own properties are spied, not those inherited
    // from QObject.
    const QMetaObject &meta = Engine::staticMetaObject;
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> spies;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        if (property.hasNotifySignal())
            spies.emplace_back(property.name(), std::make_unique<QSignalSpy>(&engine, property.notifySignal()));
    }
    // The spies exist before the change runs, so they count only the signals the change sends.
    change();
    QStringList notified;
    for (const auto &[name, spy] : spies) {
        if (spy->count() > 0)
            notified.append(name);
    }
    return notified;
}

// Each setter sends only its own notify signals, and setting the position to its current value of
// 0 sends none. setBuffer and setBuffering each notify both buffer and buffering. setPlaying
// notifies every property in state. No setter emits changed(), which the caller sends once per
// event.
TEST(EngineNotifications, APositionSignalsThePositionAlone)
{
    const QStringList state{"playing", "completed", "started", "rate", "disposed", "player"};
    struct Row {
        const char *change;
        std::function<void(ScriptedEngine &)> apply;
        QStringList notified;
    };
    const Row rows[] = {
        {"position", [](ScriptedEngine &e) { e.setPosition(5000); }, {"position"}},
        {"same position", [](ScriptedEngine &e) { e.setPosition(0); }, {}},
        {"duration", [](ScriptedEngine &e) { e.setDuration(90'000); }, {"duration"}},
        {"buffer end", [](ScriptedEngine &e) { e.setBuffer(8000); }, {"buffer", "buffering"}},
        {"buffering", [](ScriptedEngine &e) { e.setBuffering(false); }, {"buffer", "buffering"}},
        {"playing", [](ScriptedEngine &e) { e.setPlaying(true); }, state},
    };
    for (const Row &row : rows) {
        ScriptedEngine engine(EngineKind::zelto);
        int changes = 0;
        QObject::connect(&engine, &Engine::changed, [&] { ++changes; });
        QStringList notified = notifiedBy(engine, [&] { row.apply(engine); });
        notified.sort();
        QStringList expected = row.notified;
        expected.sort();
        EXPECT_EQ(notified, expected) << row.change;
        EXPECT_EQ(changes, 0) << "changed() is the caller's, once per event";
    }
}

// Answers file lookups from present and records each start request with its arguments instead of
// launching anything. startWorks is what every start returns.
struct FakeFiles {
    QStringList present;
    QList<QPair<QString, QStringList>> started;
    bool startWorks = true;

    ExternalPlayerProbe probe()
    {
        return {[this](const QString &path) { return present.contains(path); },
                [this](const QString &program, const QStringList &arguments) {
                    started.append({program, arguments});
                    return startWorks;
                }};
    }
};

const QString vlc = "C:\\Program Files\\VideoLAN\\VLC\\vlc.exe";
const QString vlc86 = "C:\\Program Files (x86)\\VideoLAN\\VLC\\vlc.exe";

// Lookup order is shown by the rows: the first path wins when both exist, and either one alone is
// used. The title goes in as a meta-title option, followed by the address as the last argument.
TEST(OpenExternal, StartsTheFirstVlcFoundWithTitleAndAddress)
{
    struct Row {
        QStringList present;
        QString program;
    };
    const Row rows[] = {{{vlc, vlc86}, vlc}, {{vlc86}, vlc86}, {{vlc}, vlc}};
    for (const Row &row : rows) {
        FakeFiles files{row.present};
        EXPECT_TRUE(awaitTask(openExternal("http://panel.example/live/1.ts", "Kanal 1", files.probe())));
        ASSERT_EQ(files.started.size(), 1);
        EXPECT_EQ(files.started[0].first, row.program);
        EXPECT_EQ(files.started[0].second, (QStringList{"--meta-title=Kanal 1", "http://panel.example/live/1.ts"}));
    }
}

// Without the program, or when the start fails, the answer is false. Option-like strings, local
// paths, file URLs, other schemes and the empty string are refused before any start, so started
// stays empty.
TEST(OpenExternal, AnswersFalseWithoutVlcOrForAnythingButAStream)
{
    FakeFiles none;
    EXPECT_FALSE(awaitTask(openExternal("http://panel.example/live/1.ts", "Kanal 1", none.probe())));

    FakeFiles failing{{vlc}};
    failing.startWorks = false;
    EXPECT_FALSE(awaitTask(openExternal("http://panel.example/live/1.ts", "Kanal 1", failing.probe())));

    for (const QString url : {"--play-and-exit", "-I dummy", "file:///etc/passwd", "C:\\Windows\\win.ini",
                              "mag://portal/ch/1", "av://dshow:video=cam", ""}) {
        FakeFiles files{{vlc}};
        EXPECT_FALSE(awaitTask(openExternal(url, "x", files.probe()))) << url.toStdString();
        EXPECT_TRUE(files.started.isEmpty());
    }
}

} // namespace
