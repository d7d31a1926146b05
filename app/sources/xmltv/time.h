#pragma once

#include "sources/m3u/span.h"

#include <QtGlobal>
#include <optional>

namespace zelto {

// A guide time such as "20240301180000 +0300": fourteen digits of year, month, day, hour,
// minute and second in UTC (out-of-range values roll over into the next unit), optionally
// followed by white space and an offset that is undone. Text after that is ignored; without an
// offset the time is UTC. Gives ms since the epoch, nullopt when the digits are not there.
std::optional<qint64> readXmltvTime(Span text);

} // namespace zelto
