#pragma once

#include <QString>

namespace zelto::demo {

// What a demo run hands out, made afresh at every start. None of it opens anything but this
// run's stand-ins on loopback.
struct DemoCredentials {
    QString accessToken; // the app's access token that the service expects
    QString login = QStringLiteral("demo");
    QString email = QStringLiteral("demo@example.com");
    QString password;
    QString pin; // of the locked profile
    QString realtimeToken;
    QString panelUsername = QStringLiteral("demo");
    QString panelPassword;
    QString playlistUsername = QStringLiteral("demo-m3u");
    QString playlistPassword;
    QString mac;                                         // of the MAG line, upper case
    QString portalUsername = QStringLiteral("demo-mag"); // in the portal's stream links
    QString portalPassword;

    static DemoCredentials generate();
};

} // namespace zelto::demo
