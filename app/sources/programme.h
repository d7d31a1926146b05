#pragma once

#include <QDateTime>
#include <QString>

namespace zelto {

// One guide entry.
struct Programme {
    QString title;
    QString description;
    QDateTime start; // local time
    QDateTime stop;

    bool operator==(const Programme &) const = default;
};

} // namespace zelto
