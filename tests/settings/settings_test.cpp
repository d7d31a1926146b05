/*
 * Checks the settings facade against a memory preference store. It covers desktop and television
 * defaults before and after loading, the key and text each setter stores, the changed counter and
 * its signal, setters dropped before load, enumerations stored by name, and fallback to defaults
 * on unreadable text. Table rows pair each option with a reader lambda, so one loop covers every
 * option.
 */
#include "settings_fixture.h"

#include <QSignalSpy>
#include <functional>

using namespace zelto;
using zelto::testing::awaitTask;

namespace {

using SettingsTest = SettingsFixture;

// One option's expected default: read calls the static getter and wraps its result in a QVariant,
// so it compares directly with the desktop or television value.
struct Default {
    const char *option;
    std::function<QVariant()> read;
    QVariant desktop;
    QVariant television;
};

// Enumerations are compared through their names from nameOf, the form in which the tables list
// them.
QVariant asName(EngineKind kind)
{
    return nameOf(kind);
}
QVariant asName(BufferSize size)
{
    return nameOf(size);
}

const std::vector<Default> &defaults()
{
    // A function-local static, built once on first call. The mpvBuffer rows expect the figures of
    // the normal size on desktop (20 s, 150 MiB) and of the high size on television (45 s, 250
    // MiB), matching the default buffer row and the BufferTable test.
    static const std::vector<Default> table{
        {"previews", [] { return QVariant(Settings::previews()); }, true, true},
        {"previewSound", [] { return QVariant(Settings::previewSound()); }, false, false},
        {"channelsRow", [] { return QVariant(Settings::channelsRow()); }, true, true},
        {"intro", [] { return QVariant(Settings::intro()); }, true, true},
        {"deviceKind", [] { return QVariant(Settings::deviceKind()); }, "auto", "auto"},
        {"engine", [] { return asName(Settings::engine()); }, "zelto", "exo"},
        {"buffer", [] { return asName(Settings::buffer()); }, "normal", "high"},
        {"hwdec", [] { return QVariant(Settings::hwdec()); }, true, true},
        {"seekStep", [] { return QVariant(Settings::seekStep()); }, 10, 10},
        {"subScale", [] { return QVariant(Settings::subScale()); }, 1.0, 1.0},
        {"autoNext", [] { return QVariant(Settings::autoNext()); }, true, true},
        {"autoFallback", [] { return QVariant(Settings::autoFallback()); }, true, true},
        {"mpvBuffer.cacheSeconds", [] { return QVariant(Settings::mpvBuffer().cacheSeconds); }, 20, 45},
        {"mpvBuffer.demuxerMiB", [] { return QVariant(Settings::mpvBuffer().demuxerMiB); }, 150, 250},
    };
    return table;
}

void expectDefaults(bool television)
{
    // Each mismatch message names the option and which device profile was expected.
    for (const Default &row : defaults())
        EXPECT_EQ(row.read(), television ? row.television : row.desktop) << row.option << " tv=" << television;
}

TEST_F(SettingsTest, UnwrittenOptionsGiveTheirDefaults)
{
    expectDefaults(false); // not loaded yet
    load();
    expectDefaults(false);
    // Switching the television flag after loading changes the engine, the buffer and its figures,
    // while all other options keep the same default.
    Settings::setTvFlag(true);
    expectDefaults(true);
}

// One setter row: set is the task to await, key and stored are the preference key and the text
// expected in the store, and read with expected checks that the getter reports the new value.
struct Write {
    const char *option;
    std::function<QCoro::Task<void>()> set;
    const char *key;
    const char *stored;
    std::function<QVariant()> read;
    QVariant expected;
};

TEST_F(SettingsTest, EachSetterStoresItsKeyAndCountsOnce)
{
    const std::vector<Write> writes{
        {"previews", [] { return Settings::setPreviews(false); }, "ui_previews", "false",
         [] { return QVariant(Settings::previews()); }, false},
        {"previewSound", [] { return Settings::setPreviewSound(true); }, "ui_preview_sound", "true",
         [] { return QVariant(Settings::previewSound()); }, true},
        {"channelsRow", [] { return Settings::setChannelsRow(false); }, "ui_channels", "false",
         [] { return QVariant(Settings::channelsRow()); }, false},
        {"intro", [] { return Settings::setIntro(false); }, "ui_intro", "false",
         [] { return QVariant(Settings::intro()); }, false},
        {"deviceKind", [] { return Settings::setDeviceKind(QStringLiteral("tv")); }, "device_kind", "tv",
         [] { return QVariant(Settings::deviceKind()); }, "tv"},
        {"engine", [] { return Settings::setEngine(EngineKind::zeltoCinema); }, "pl_engine", "zeltoCinema",
         [] { return asName(Settings::engine()); }, "zeltoCinema"},
        {"buffer", [] { return Settings::setBuffer(BufferSize::max); }, "pl_buffer", "max",
         [] { return asName(Settings::buffer()); }, "max"},
        {"hwdec", [] { return Settings::setHwdec(false); }, "pl_hwdec", "false",
         [] { return QVariant(Settings::hwdec()); }, false},
        {"seekStep", [] { return Settings::setSeekStep(30); }, "pl_step", "30",
         [] { return QVariant(Settings::seekStep()); }, 30},
        {"subScale", [] { return Settings::setSubScale(1.25); }, "pl_sub", "1.25",
         [] { return QVariant(Settings::subScale()); }, 1.25},
        {"autoNext", [] { return Settings::setAutoNext(false); }, "pl_next", "false",
         [] { return QVariant(Settings::autoNext()); }, false},
        {"autoFallback", [] { return Settings::setAutoFallback(false); }, "pl_fallback", "false",
         [] { return QVariant(Settings::autoFallback()); }, false},
    };
    load();
    // QSignalSpy records each changedChanged emission, and the loop expects exactly one per
    // setter. As a result the loop count, Settings::changed() and the spy move together; after the
    // third write, all three are 3.
    QSignalSpy notified(Settings::instance(), &Settings::changedChanged);
    int count = 0;
    for (const Write &write : writes) {
        awaitTask(write.set());
        ++count;
        EXPECT_EQ(prefs->getString(QString::fromLatin1(write.key)), QString::fromUtf8(write.stored)) << write.option;
        EXPECT_EQ(write.read(), write.expected) << write.option;
        EXPECT_EQ(Settings::changed(), count) << write.option;
        EXPECT_EQ(notified.count(), count) << write.option;
    }
    // The same counter must also be visible through the Qt property system under the name changed.
    EXPECT_EQ(Settings::instance()->property("changed").toInt(), count);
}

TEST_F(SettingsTest, ListenerSeesTheNewValueOnTheNotification)
{
    load();
    int seen = 0;
    const QObject listener;
    // The lambda reads the getter inside the signal, so the test passes only if the new value is
    // already visible when changedChanged is emitted. The listener is the context object, and the
    // connection ends when it is destroyed at scope end.
    QObject::connect(Settings::instance(), &Settings::changedChanged, &listener, [&] { seen = Settings::seekStep(); });
    awaitTask(Settings::setSeekStep(30));
    EXPECT_EQ(seen, 30);
}

TEST_F(SettingsTest, SetterBeforeLoadChangesNothing)
{
    // Before load, setters complete but are expected to write nothing, emit nothing and count
    // nothing; after loading, seekStep still reads its default of 10.
    QSignalSpy notified(Settings::instance(), &Settings::changedChanged);
    awaitTask(Settings::setSeekStep(30));
    awaitTask(Settings::setEngine(EngineKind::exo));
    EXPECT_EQ(Settings::changed(), 0);
    EXPECT_EQ(notified.count(), 0);
    EXPECT_TRUE(prefs->keys().isEmpty());
    load();
    EXPECT_EQ(Settings::seekStep(), 10);
}

TEST_F(SettingsTest, EnumerationsReadByName)
{
    load();
    // Values are written straight into the store after load, and the getter must report them with
    // no reload, so getters reflect the store's current text.
    for (EngineKind kind : engineKinds()) {
        awaitTask(prefs->setString(QStringLiteral("pl_engine"), nameOf(kind)));
        EXPECT_EQ(Settings::engine(), kind) << nameOf(kind).toStdString();
    }
    for (BufferSize size : bufferSizes()) {
        awaitTask(prefs->setString(QStringLiteral("pl_buffer"), nameOf(size)));
        EXPECT_EQ(Settings::buffer(), size) << nameOf(size).toStdString();
    }
    EXPECT_EQ(nameOf(EngineKind::exoZero), QStringLiteral("exoZero"));
    // Six engine kinds and four buffer sizes; the loops above iterate these lists, so a new value
    // is covered automatically.
    EXPECT_EQ(engineKinds().size(), 6);
    EXPECT_EQ(bufferSizes().size(), 4);
}

TEST_F(SettingsTest, UnreadableStoredValuesGiveDefaults)
{
    struct Row {
        const char *key;
        QString text;
    };
    load();
    Settings::setTvFlag(true);
    // Each row stores text the getter cannot read: an unknown engine name, a buffer name in the
    // wrong case, a word for a number, a number too large for an int, a word for a scale, and 0
    // for a boolean, which is not accepted as false. After each row, every option must still give
    // its television default.
    for (const Row &row : {Row{"pl_engine", QStringLiteral("vlc")}, Row{"pl_buffer", QStringLiteral("Max")},
                           Row{"pl_step", QStringLiteral("ten")}, Row{"pl_step", QStringLiteral("5000000000")},
                           Row{"pl_sub", QStringLiteral("big")}, Row{"ui_previews", QStringLiteral("0")}}) {
        awaitTask(prefs->setString(QString::fromLatin1(row.key), row.text));
        expectDefaults(true);
    }
}

// Pins the cache seconds and demuxer MiB of each size; normal and high are the desktop and
// television defaults checked above.
TEST(BufferTable, FiguresOfEverySize)
{
    struct Row {
        BufferSize size;
        int seconds;
        int mib;
    };
    for (const Row &row : {Row{BufferSize::low, 8, 48}, Row{BufferSize::normal, 20, 150},
                           Row{BufferSize::high, 45, 250}, Row{BufferSize::max, 90, 400}}) {
        EXPECT_EQ(mpvBufferOf(row.size).cacheSeconds, row.seconds) << nameOf(row.size).toStdString();
        EXPECT_EQ(mpvBufferOf(row.size).demuxerMiB, row.mib) << nameOf(row.size).toStdString();
    }
}

} // namespace
