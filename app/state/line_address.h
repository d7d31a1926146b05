#pragma once

#include <QString>
#include <optional>

namespace zelto {

// The address of a panel, playlist, guide or portal as a line keeps it: trimmed, with
// "http://" in front when it names no scheme of the web.
QString lineAddress(const QString &typed);

// Whether a typed address becomes a web address with a host once lineAddress made it one;
// another scheme ("ftp://", "file://") is refused rather than hidden behind "http://".
bool isLineAddress(const QString &typed);

// A portal's MAC address in the form portals expect, "00:1A:79:12:34:56", from the twelve
// hexadecimal digits of what was typed, whatever stands between them; none when there are
// not exactly twelve.
std::optional<QString> portalMac(const QString &typed);

} // namespace zelto
