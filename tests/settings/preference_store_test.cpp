/*
 * Checks both PreferenceStore forms. The in-memory store and the INI-file store must read back
 * every value type alike. The INI store writes in the background, finishes pending writes when
 * destroyed, and throws a failed save to the caller that awaits it. The parameterised suite writes
 * through writer() and reads through reader(), which for the file form opens a fresh store, so
 * values must survive a restart.
 */
#include "settings/ini_preference_store.h"
#include "settings/memory_preference_store.h"

#include "common/disk_copy.h"
#include "common/event_queue.h"
#include "common/task_wait.h"
#include "support/async.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zelto;
using zelto::testing::awaitTask;

namespace {

// Runs each case on the in-memory store and on an INI file that is opened again before reading,
// so both forms must answer the same and the file must carry every value across a restart.
class PreferenceStoreTest : public ::testing::TestWithParam<bool>
{
protected:
    bool onDisk() const { return GetParam(); }
    QString path() const { return m_dir.filePath(QStringLiteral("prefs/preferences.ini")); }

    // Created on first use and then reused, so all writes in a test go to one store.
    PreferenceStore &writer()
    {
        if (!m_writer)
            m_writer = onDisk() ? std::unique_ptr<PreferenceStore>(new IniPreferenceStore(path()))
                                : std::unique_ptr<PreferenceStore>(new MemoryPreferenceStore);
        return *m_writer;
    }

    // What a later start sees.
    PreferenceStore &reader()
    {
        // In memory there is no restart to play, so the writer itself answers.
        if (!onDisk())
            return writer();
        // A new store on each call, opened on what diskCopy returns for the path, so only what
        // reached the file is read.
        m_reader = std::make_unique<IniPreferenceStore>(diskCopy(path()));
        return *m_reader;
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<PreferenceStore> m_writer;
    std::unique_ptr<PreferenceStore> m_reader;
};

TEST_P(PreferenceStoreTest, ValuesOfEveryTypeReadBackAsWritten)
{
    // Text that INI files treat specially, such as commas, an @Variant prefix, a leading
    // semicolon, quotes and an equals sign, together with non-ASCII letters and an empty string.
    // All of it must come back unchanged, both as one list and one value at a time.
    const QStringList tricky{
        QStringLiteral("a, b"),           QStringLiteral("@Variant(x)"),     QStringLiteral("; not a comment"),
        QStringLiteral("\"quoted\" = 1"), QStringLiteral("Prøv igen · ğüş"), QString()};
    awaitTask(writer().setBool(QStringLiteral("flag_on"), true));
    awaitTask(writer().setBool(QStringLiteral("flag_off"), false));
    // Does not fit in 32 bits, so the store must keep 64-bit integers.
    awaitTask(writer().setInt(QStringLiteral("count"), -9'000'000'000));
    awaitTask(writer().setDouble(QStringLiteral("scale"), 1.15));
    awaitTask(writer().setStringList(QStringLiteral("list"), tricky));
    awaitTask(writer().setStringList(QStringLiteral("empty_list"), {}));
    for (qsizetype i = 0; i < tricky.size(); ++i)
        awaitTask(writer().setString(QStringLiteral("text_%1").arg(i), tricky[i]));

    PreferenceStore &store = reader();
    EXPECT_EQ(store.getBool(QStringLiteral("flag_on")), true);
    EXPECT_EQ(store.getBool(QStringLiteral("flag_off")), false);
    EXPECT_EQ(store.getInt(QStringLiteral("count")), -9'000'000'000);
    // Compared exactly, so the double must be written without losing digits.
    EXPECT_EQ(store.getDouble(QStringLiteral("scale")), 1.15);
    EXPECT_EQ(store.getStringList(QStringLiteral("list")), tricky);
    // An empty list reads back as an empty list, not as nothing.
    EXPECT_EQ(store.getStringList(QStringLiteral("empty_list")), QStringList());
    for (qsizetype i = 0; i < tricky.size(); ++i)
        EXPECT_EQ(store.getString(QStringLiteral("text_%1").arg(i)), tricky[i]) << i;
}

TEST_P(PreferenceStoreTest, TextOfAnotherTypeReadsAsNothing)
{
    awaitTask(writer().setString(QStringLiteral("word"), QStringLiteral("zelto")));
    awaitTask(writer().setInt(QStringLiteral("number"), 30));
    awaitTask(writer().setString(QStringLiteral("object"), QStringLiteral("{\"a\":1}")));

    PreferenceStore &store = reader();
    // A value of another type reads as std::nullopt rather than a converted guess. The one
    // exception: an integer may be read as a double or a string, but not as a bool.
    EXPECT_EQ(store.getBool(QStringLiteral("word")), std::nullopt);
    EXPECT_EQ(store.getInt(QStringLiteral("word")), std::nullopt);
    EXPECT_EQ(store.getDouble(QStringLiteral("word")), std::nullopt);
    EXPECT_EQ(store.getStringList(QStringLiteral("object")), std::nullopt);
    EXPECT_EQ(store.getBool(QStringLiteral("number")), std::nullopt);
    EXPECT_EQ(store.getDouble(QStringLiteral("number")), 30.0);
    EXPECT_EQ(store.getString(QStringLiteral("number")), QStringLiteral("30"));
    EXPECT_EQ(store.getString(QStringLiteral("absent")), std::nullopt);
}

TEST_P(PreferenceStoreTest, RemovedKeysAreGone)
{
    awaitTask(writer().setInt(QStringLiteral("pid_1"), 4));
    awaitTask(writer().setInt(QStringLiteral("pid_2"), 5));
    awaitTask(writer().remove(QStringLiteral("pid_1")));
    // Removing a key that was never written must not fail.
    awaitTask(writer().remove(QStringLiteral("never_written")));

    PreferenceStore &store = reader();
    EXPECT_FALSE(store.containsKey(QStringLiteral("pid_1")));
    EXPECT_TRUE(store.containsKey(QStringLiteral("pid_2")));
    // keys() lists only what remains.
    EXPECT_EQ(store.keys(), QStringList{QStringLiteral("pid_2")});
}

// false runs the memory form and true the INI file; the lambda names the test instances after
// them.
INSTANTIATE_TEST_SUITE_P(BothForms, PreferenceStoreTest, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "IniFile" : "Memory"; });

TEST(IniPreferenceStore, AWriteReturnsWithoutTouchingTheDiskAndIsThereWhenItsTaskCompletes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.ini"));
    IniPreferenceStore store(path);
    // The task is kept, not awaited, so the state between the call and its completion can be seen.
    auto writing = store.setBool(QStringLiteral("pl_hw_probe"), true);
    EXPECT_EQ(store.getBool(QStringLiteral("pl_hw_probe")), true) << "read back at once";
    // The value is in memory at once, but the file does not exist yet.
    EXPECT_FALSE(QFile::exists(path));
    awaitTask(std::move(writing));
    EXPECT_TRUE(IniPreferenceStore(diskCopy(path)).getBool(QStringLiteral("pl_hw_probe")));

    auto removing = store.remove(QStringLiteral("pl_hw_probe"));
    EXPECT_FALSE(store.containsKey(QStringLiteral("pl_hw_probe")));
    // Removing works the same way: the key is gone from memory at once but stays in the file until
    // the task completes.
    EXPECT_TRUE(IniPreferenceStore(diskCopy(path)).containsKey(QStringLiteral("pl_hw_probe")));
    awaitTask(std::move(removing));
    EXPECT_FALSE(IniPreferenceStore(diskCopy(path)).containsKey(QStringLiteral("pl_hw_probe")));
}

TEST(IniPreferenceStore, WhatIsNotOnDiskWhenTheStoreGoesIsWrittenThen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.ini"));
    {
        IniPreferenceStore store(path);
        // The writes are left running and the store is destroyed before they finish. The last
        // value for lang is the one that must reach the file.
        fireAndForget(store.setString(QStringLiteral("lang"), QStringLiteral("de")));
        fireAndForget(store.setString(QStringLiteral("lang"), QStringLiteral("da")));
        fireAndForget(store.setInt(QStringLiteral("sub"), 4));
    }
    zelto::testing::drainEventQueue(); // the writes' own tasks learn that the store wrote them
    const IniPreferenceStore reopened(path);
    EXPECT_EQ(reopened.getString(QStringLiteral("lang")), QStringLiteral("da"));
    EXPECT_EQ(reopened.getInt(QStringLiteral("sub")), 4);
}

TEST(IniPreferenceStore, FailedWriteReachesTheCaller)
{
    QTemporaryDir dir;
    // A plain file stands where the store's folder should be, so every save under it fails.
    QFile blocker(dir.filePath(QStringLiteral("not_a_folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    IniPreferenceStore store(blocker.fileName() + QStringLiteral("/preferences.ini"));
    EXPECT_THROW(awaitTask(store.setString(QStringLiteral("lang"), QStringLiteral("de"))), std::runtime_error);
    // Each failing write throws to whoever awaits it, not just the first.
    EXPECT_THROW(awaitTask(store.setInt(QStringLiteral("sub"), 4)), std::runtime_error) << "each save that fails";
    EXPECT_EQ(store.getString(QStringLiteral("lang")), QStringLiteral("de")) << "memory keeps the value";
}

TEST(PreferenceStoreShared, GivesTheStorePutInPlace)
{
    auto store = std::make_shared<MemoryPreferenceStore>();
    PreferenceStore::setShared(store);
    EXPECT_EQ(PreferenceStore::shared(), store);
    // Reset, so later tests do not share this store.
    PreferenceStore::setShared(nullptr);
}

TEST(PreferenceStoreShared, AChangeMadeAsTheProgramEndsIsOnDiskAfterIt)
{
    const QTemporaryDir data;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the program's data folder at this temporary folder, so the file it writes can be
    // found below.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ZELTO_PREFERENCES_AT_EXIT), {});
    // Allows up to 60 s for the program to finish.
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    // On failure the program's standard error is shown.
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    // Below XDG_DATA_HOME the file lies in Zelto TV/Zelto TV. The change the program made as it
    // ended, lang set to da, must be there.
    const IniPreferenceStore written(data.path() + QStringLiteral("/Zelto TV/Zelto TV/preferences.ini"));
    EXPECT_EQ(written.getString(QStringLiteral("lang")), QStringLiteral("da"));
}

} // namespace
