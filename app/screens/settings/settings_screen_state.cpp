/*
 * Exposes the stored settings to QML: each getter reads Settings directly, each setter starts its
 * asynchronous write without awaiting it, and storedChanged is relayed from Settings'
 * changedChanged, so QML rereads every property after any stored change, whichever screen made it.
 */
#include "screens/settings/settings_screen_state.h"

#include "settings/settings.h"
#include "support/async.h"

namespace zelto {

SettingsScreenState::SettingsScreenState(QObject *parent) : QObject(parent)
{
    connect(Settings::instance(), &Settings::changedChanged, this, &SettingsScreenState::storedChanged);
}

bool SettingsScreenState::previews() const
{
    return Settings::previews();
}

bool SettingsScreenState::previewSound() const
{
    return Settings::previewSound();
}

bool SettingsScreenState::channelsRow() const
{
    return Settings::channelsRow();
}

bool SettingsScreenState::intro() const
{
    return Settings::intro();
}

QString SettingsScreenState::deviceKind() const
{
    return Settings::deviceKind();
}

void SettingsScreenState::setPreviews(bool on)
{
    fireAndForget(Settings::setPreviews(on));
}

void SettingsScreenState::setPreviewSound(bool on)
{
    fireAndForget(Settings::setPreviewSound(on));
}

void SettingsScreenState::setChannelsRow(bool on)
{
    fireAndForget(Settings::setChannelsRow(on));
}

void SettingsScreenState::setIntro(bool on)
{
    fireAndForget(Settings::setIntro(on));
}

void SettingsScreenState::setDeviceKind(const QString &kind)
{
    fireAndForget(Settings::setDeviceKind(kind));
}

} // namespace zelto
