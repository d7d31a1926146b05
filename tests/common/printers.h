#pragma once

#include <QString>
#include <ostream>

// Readable QStrings in test failures. QString is a global type, so its printer is global too,
// where GoogleTest finds it by argument-dependent lookup.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
