#pragma once

#include <QString>

namespace zelto {

// Removes credentials from a log line: the values of keys that end in username, password, mac,
// token or pin (play_token=, refresh_token=) and the user/password segments of stream paths
// (/live/u/p/, /movie/u/p/, /series/u/p/, /u/p/123.ts).
QString redactSecrets(const QString &line);

// Installs the one Qt message handler of the process; every message passes redactSecrets.
void installRedactingMessageHandler();

} // namespace zelto
