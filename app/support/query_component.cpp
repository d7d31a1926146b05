/*
 * Percent-encodes a user's value so it stays a single query value.
 */
#include "support/query_component.h"

#include <QUrl>

namespace zelto {

QString queryComponent(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace zelto
