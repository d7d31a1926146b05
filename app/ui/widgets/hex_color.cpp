#include "ui/widgets/hex_color.h"

#include <QRegularExpression>

namespace zelto {

QColor hexColor(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return QColor::fromRgba(0xFFFFC21A);
    const quint32 value = match.captured(1).toUInt(nullptr, 16);
    return QColor::fromRgb(value & 0xFFFFFF);
}

} // namespace zelto
