#include "playback/mpv/hardware_decoding.h"

#include <QDir>

namespace zelto {

namespace {

QString &deviceFolderOverride()
{
    static QString folder;
    return folder;
}

bool deviceAvailable()
{
#ifdef Q_OS_LINUX
    if (!deviceFolderOverride().isEmpty())
        return hardwareDecoderDeviceIn(deviceFolderOverride());
    // Devices come with the machine's drivers, not while the app runs: looked for once.
    static const bool present = hardwareDecoderDeviceIn(QStringLiteral("/dev"));
    return present;
#else
    // Windows and macOS have their decoding interface on every machine.
    return true;
#endif
}

} // namespace

bool hardwareDecoderDeviceIn(const QString &devices)
{
    const QDir folder(devices);
    const QDir::Filters nodes = QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot;
    if (!QDir(folder.filePath(QStringLiteral("dri"))).isEmpty(nodes))
        return true;
    return !folder.entryList({QStringLiteral("nvidia*"), QStringLiteral("vchiq")}, nodes).isEmpty();
}

QString hardwareDecodingMode(bool wanted)
{
    return wanted && deviceAvailable() ? QStringLiteral("auto-safe") : QStringLiteral("no");
}

void setHardwareDeviceFolder(const QString &devices)
{
    deviceFolderOverride() = devices;
}

} // namespace zelto
