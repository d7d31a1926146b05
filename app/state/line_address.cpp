/*
 * Normalises typed line addresses to a web address, checks that they have a host, and reformats
 * typed portal MAC addresses.
 */
#include "state/line_address.h"

#include <QUrl>
#include <algorithm>

namespace zelto {

namespace {

bool hasWebScheme(const QString &address)
{
    return address.startsWith(QLatin1String("http://")) || address.startsWith(QLatin1String("https://"));
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

QString lineAddress(const QString &typed)
{
    const QString address = typed.trimmed();
    if (address.isEmpty() || hasWebScheme(address))
        return address;
    return QStringLiteral("http://") + address;
}

bool isLineAddress(const QString &typed)
{
    const QString trimmed = typed.trimmed();
    if (trimmed.contains(QLatin1String("://")) && !hasWebScheme(trimmed))
        return false;
    // Whitespace anywhere inside the trimmed text refuses the address.
    if (std::any_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c.isSpace(); }))
        return false;
    const QUrl url(lineAddress(trimmed), QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}

// Every hexadecimal character counts, whatever stands around it: "00-1a-79-12-34-56" gives
// "00:1A:79:12:34:56".
std::optional<QString> portalMac(const QString &typed)
{
    QString digits;
    for (const QChar c : typed) {
        if (isHexDigit(c))
            digits.append(c.toUpper());
    }
    if (digits.size() != 12)
        return std::nullopt;
    QStringList pairs;
    for (int i = 0; i < 12; i += 2)
        pairs.append(digits.mid(i, 2));
    return pairs.join(u':');
}

} // namespace zelto
