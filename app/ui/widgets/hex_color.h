#pragma once

#include <QColor>
#include <QString>

namespace zelto {

// The colour of a profile from its text: without its first "#", a hexadecimal number of which
// the lowest 24 bits give red, green and blue, always opaque. Text that is no such number is
// the gold.
QColor hexColor(const QString &text);

} // namespace zelto
