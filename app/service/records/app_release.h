#pragma once

#include <QJsonObject>
#include <QString>

namespace zelto {

// A published release of the application.
struct AppRelease {
    QString version;
    QString url;    // installer download address
    QString sha256; // lower case
    QString notes;
    qint64 build = 0;
    qint64 size = 0;    // bytes
    bool force = false; // the update is mandatory

    static AppRelease fromJson(const QJsonObject &object);
    bool operator==(const AppRelease &) const = default;
};

} // namespace zelto
