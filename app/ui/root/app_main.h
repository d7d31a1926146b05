#pragma once

#include <QString>

#include <qcorotask.h>

struct AppHost;

namespace zelto {

class Messenger;

// The channel on which the app asks the platform whether it runs on a television.
inline const QString deviceChannel = QStringLiteral("zeltotv/device");

// The television flag: the "device_kind" setting "tv" or "phone" decides, any other value
// keeps what the platform said.
bool tvDecision(bool platformSaysTv, const QString &deviceKind);
// The platform's answer to "isTv"; false when it answers none, fails or does not answer.
QCoro::Task<bool> askIsTv(Messenger *messenger);

// The app's entry: prepares the process, decides the television flag, loads the settings,
// makes the one application state and the updater that follows it with the root view over
// them, and then starts the state.
// Ends the program with 1 when the root view cannot be made.
QCoro::Task<void> main(const AppHost *host);

} // namespace zelto
