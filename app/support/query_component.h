#pragma once

#include <QString>

namespace zelto {

// A value from a user as one query value: "&", "+", "#" and spaces percent-encoded, so that
// they stay inside it (QUrlQuery leaves them as they are).
QString queryComponent(const QString &value);

} // namespace zelto
