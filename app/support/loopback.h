#pragma once

#include <QString>

namespace zelto {

// Whether a host names this machine (127.0.0.1, ::1, localhost): the only place where the
// app talks plain http or ws, to the test and demo stand-ins of the service.
bool isLoopbackHost(const QString &host);

} // namespace zelto
