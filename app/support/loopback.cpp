#include "support/loopback.h"

namespace zelto {

bool isLoopbackHost(const QString &host)
{
    const QString name = host.toLower();
    return name == QLatin1String("127.0.0.1") || name == QLatin1String("::1") || name == QLatin1String("localhost");
}

} // namespace zelto
