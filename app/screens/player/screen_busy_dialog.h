#pragma once

#include "service/records/screen_busy.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <optional>

#include <qcorotask.h>

namespace zelto {

// The streams that hold a line's slots, one line each: profile, device and, when there is
// one, the title, joined by " · ".
QStringList busyStreamLines(const QList<BusyStream> &streams);

// Shows who watches on the line's screens and offers to watch here; true when the viewer chose
// to, false when cancelled, none when the dialog closed otherwise.
QCoro::Task<std::optional<bool>> screenBusyDialog(QPointer<QObject> context, ScreenBusy busy);

} // namespace zelto
