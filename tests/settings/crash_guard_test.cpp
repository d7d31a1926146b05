/*
 * Checks the hardware-decoding crash guard in Settings. hwWatch writes the pl_hw_probe marker
 * while a watch runs, and hwOk or the end of the watch removes it. A load that finds the marker
 * switches hardware decoding off. The first tests use the fixture's store and fake clock, while
 * CrashGuardOnDisk restarts Settings on a real INI file to play a process that died.
 */
#include "common/disk_copy.h"
#include "settings/ini_preference_store.h"
#include "settings_fixture.h"

#include <QTemporaryDir>

using namespace zelto;
using zelto::testing::awaitTask;

namespace {

const QString kProbe = QStringLiteral("pl_hw_probe");
constexpr qint64 kSecond = 1000;

using CrashGuardTest = SettingsFixture;

// The watch lasts 240 s from the latest call. The second call at 200 s moves its end to 440 s, and
// none of this counts in changed().
TEST_F(CrashGuardTest, MarkerLastsUntilTheWatchRunsOutAfterTheLatestCall)
{
    load();
    awaitTask(Settings::hwWatch());
    EXPECT_EQ(prefs->getBool(kProbe), true);
    clock.advance(200 * kSecond);
    awaitTask(Settings::hwWatch());
    clock.advance(239 * kSecond);
    EXPECT_EQ(prefs->getBool(kProbe), true) << "439 s after the first call";
    clock.advance(1 * kSecond);
    EXPECT_FALSE(prefs->containsKey(kProbe)) << "440 s after the first call";
    EXPECT_EQ(Settings::changed(), 0);
}

TEST_F(CrashGuardTest, WatchDoesNothingWhileHardwareDecodingIsOff)
{
    load();
    awaitTask(Settings::setHwdec(false));
    awaitTask(Settings::hwWatch());
    awaitTask(Settings::hwProbe());
    EXPECT_FALSE(prefs->containsKey(kProbe));
    // Nothing is written and no timer is left running.
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(CrashGuardTest, GuardIsSkippedBeforeLoad)
{
    awaitTask(Settings::hwWatch());
    awaitTask(Settings::hwOk());
    EXPECT_TRUE(prefs->keys().isEmpty());
}

TEST_F(CrashGuardTest, LoadAfterADeathTurnsHardwareDecodingOff)
{
    // The marker is present before load, as a run that died mid-watch leaves it.
    awaitTask(prefs->setBool(kProbe, true));
    load();
    EXPECT_FALSE(Settings::hwdec());
    EXPECT_FALSE(prefs->containsKey(kProbe));
    EXPECT_EQ(Settings::changed(), 0);
}

// The real INI file in a temporary folder. Each start reads what the last run left on disk.
class CrashGuardOnDisk : public SettingsFixture
{
protected:
    // Each call reopens Settings on the file as it now stands, with nothing kept in memory from
    // the previous start.
    void start()
    {
        m_path = diskCopy(m_path);
        Settings::unload();
        PreferenceStore::setShared(std::make_shared<IniPreferenceStore>(m_path));
        load();
    }

    // What the file holds once the store has written what it was given.
    bool markerOnDisk()
    {
        // Flushed first, so the check sees every write already handed to the store.
        awaitTask(PreferenceStore::shared()->flush());
        return IniPreferenceStore(diskCopy(m_path)).containsKey(kProbe);
    }

private:
    QTemporaryDir m_dir;
    // m_dir is declared first, so it exists when this initializer asks it for a path.
    QString m_path = m_dir.filePath(QStringLiteral("preferences.ini"));
};

TEST_F(CrashGuardOnDisk, DeathDuringTheWatchStartsNextTimeWithoutHardwareDecoding)
{
    start();
    awaitTask(Settings::hwWatch());
    EXPECT_TRUE(markerOnDisk());

    start(); // the process died: no exit hook, no timer
    EXPECT_FALSE(Settings::hwdec());
    EXPECT_FALSE(markerOnDisk());
    start();
    EXPECT_FALSE(Settings::hwdec()) << "stays off until the viewer turns it on";
}

TEST_F(CrashGuardOnDisk, CleanEndKeepsHardwareDecoding)
{
    struct Ending {
        const char *name;
        std::function<void(zelto::testing::FakeClock &)> end;
    };
    const std::vector<Ending> endings{
        {"exit hook", [](auto &) { awaitTask(Settings::hwOk()); }},
        {"watch ran out", [](auto &clock) { clock.advance(240 * kSecond); }},
    };
    // Both endings run one after the other on the same file. Each must leave no marker and keep
    // hardware decoding on at the next start.
    for (const Ending &ending : endings) {
        start();
        awaitTask(Settings::hwWatch());
        ending.end(clock);
        EXPECT_FALSE(markerOnDisk()) << ending.name;
        start();
        EXPECT_TRUE(Settings::hwdec()) << ending.name;
    }
}

} // namespace
