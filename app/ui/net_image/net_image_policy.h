#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace zelto {

// Which addresses a NetImage loads: http and https with a host, nothing else (no local files,
// no resources, no data addresses).
class NetImagePolicy : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit NetImagePolicy(QObject *parent = nullptr);

    // The address to load, or an empty one for no request.
    Q_INVOKABLE QUrl source(const QString &address) const;
    // Whether the address names a vector picture: its path (without the query) ends in ".svg",
    // in lower case.
    Q_INVOKABLE bool isVector(const QString &address) const;
};

} // namespace zelto
