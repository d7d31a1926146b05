#pragma once

#include <QByteArray>
#include <QString>

namespace zelto {

// The running app's version and build number, built in.
inline const QString appVersion = QStringLiteral("1.2.10");
inline constexpr qint64 appBuild = 21;
// The User-Agent of the app's own requests.
inline const QByteArray appUserAgent = QByteArrayLiteral("ZeltoTV-App/1.2.10");

} // namespace zelto
