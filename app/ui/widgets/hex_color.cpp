#include "ui/widgets/hex_color.h"

#include <QRegularExpression>

namespace zelto {

QColor hexColor(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[0-9a-fA-F]+$"));
    QString digits = text;
    if (const qsizetype hash = digits.indexOf(u'#'); hash >= 0)
        digits.remove(hash, 1);
    if (!number.match(digits).hasMatch())
        return QColor::fromRgba(0xFFFFC21A);
    // Only the lowest 24 bits count, which the last six digits hold.
    return QColor::fromRgb(digits.right(6).toUInt(nullptr, 16));
}

} // namespace zelto
