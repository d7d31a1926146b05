// Which machines libmpv's hardware decoders are tried on: only where a device they open exists.
#include "playback/mpv/hardware_decoding.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zelto;

namespace {

// Each row fills a fresh temporary folder with empty files and folders standing in for device
// nodes; unrelated nodes such as null, tty0, video0, shm or an empty dri folder must give false,
// while a dri render node, a dri card node, nvidiactl, nvidia0 or vchiq each gives true on its
// own.
TEST(HardwareDecoding, DeviceIsADrmNodeAnNvidiaDeviceOrTheVideoCore)
{
    struct Row {
        const char *name;
        QStringList files;
        QStringList folders;
        bool present;
    };
    const Row rows[] = {
        {"no device at all", {"null", "tty0", "video0"}, {"shm"}, false},
        {"an empty DRM folder", {"null"}, {"dri"}, false},
        {"a render node", {"dri/renderD128"}, {"dri"}, true},
        {"a display card only", {"dri/card0"}, {"dri"}, true},
        {"an NVIDIA control device", {"nvidiactl"}, {}, true},
        {"an NVIDIA card", {"nvidia0"}, {}, true},
        {"the Raspberry Pi's video core", {"vchiq"}, {}, true},
    };
    // Folders are made before files because QFile does not create parent folders, and a file such
    // as "dri/renderD128" needs its "dri" first.
    for (const Row &row : rows) {
        // A new temporary folder per row keeps one row's nodes out of the next; it is deleted at
        // the end of each iteration.
        QTemporaryDir devices;
        for (const QString &folder : row.folders)
            ASSERT_TRUE(QDir(devices.path()).mkpath(folder));
        for (const QString &file : row.files) {
            QFile node(devices.filePath(file));
            ASSERT_TRUE(node.open(QIODevice::WriteOnly)) << file.toStdString();
        }
        EXPECT_EQ(hardwareDecoderDeviceIn(devices.path()), row.present) << row.name;
    }
}

TEST(HardwareDecoding, ModeIsAutoSafeOnlyWhereWantedAndADeviceIsThere)
{
    QTemporaryDir devices;
    // The mode looks for devices in this empty folder until the last line hands it an empty path
    // again, so later tests do not inherit it.
    setHardwareDeviceFolder(devices.path());
    EXPECT_EQ(hardwareDecodingMode(true), "no") << "no device: software from the start";
    EXPECT_EQ(hardwareDecodingMode(false), "no");
    // The same folder stays set, so the switch from "no" to "auto-safe" shows the mode looks at
    // the folder on every call, not once when it is set.
    ASSERT_TRUE(QDir(devices.path()).mkpath("dri"));
    QFile node(devices.filePath("dri/renderD128"));
    ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    EXPECT_EQ(hardwareDecodingMode(true), "auto-safe");
    EXPECT_EQ(hardwareDecodingMode(false), "no");
    setHardwareDeviceFolder({});
}

} // namespace
