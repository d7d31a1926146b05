/*
 * Decides which QML address strings NetImage may load: only strictly parsed http or https
 * addresses with a host pass, and vector pictures are known by their path.
 */
#include "ui/net_image/net_image_policy.h"

namespace zelto {

NetImagePolicy::NetImagePolicy(QObject *parent) : QObject(parent) {}

QUrl NetImagePolicy::source(const QString &address) const
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url;
}

bool NetImagePolicy::isVector(const QString &address) const
{
    // The test is case sensitive, so a path ending in ".SVG" is not taken as vector.
    return QUrl(address.trimmed()).path().endsWith(QLatin1String(".svg"));
}

} // namespace zelto
