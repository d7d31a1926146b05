#pragma once

#include "sources/programme.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace zelto {

// The programme running on a channel at a moment and the one after it.
struct NowNext {
    std::optional<Programme> now;
    std::optional<Programme> next;

    // now: the first programme that started before t and stops after it; next: the first that
    // starts at or after now's stop, or at or after t when nothing runs. In list order.
    static NowNext at(const QList<Programme> &programmes, const QDateTime &t);
    // How far now has run at t, 0 to 1, counted in whole seconds; 0 when nothing runs.
    double progressAt(const QDateTime &t) const;

    bool operator==(const NowNext &) const = default;
};

// "HH:MM" of the date-time's own hour and minute, without a change of zone.
QString hm(const QDateTime &time);

} // namespace zelto
