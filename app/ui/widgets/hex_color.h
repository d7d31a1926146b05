#pragma once

#include <QColor>
#include <QString>

namespace zelto {

// The colour of a profile from its text: "#" and six or eight hexadecimal digits, of which
// the lowest 24 bits give red, green and blue, always opaque. Any other text is the gold.
QColor hexColor(const QString &text);

} // namespace zelto
