#pragma once

#include <QFile>
#include <QString>

// What a crash leaves: the file's bytes as they are on disk now, under a new name, so that no
// settings object of this process can answer from its own cache.
inline QString diskCopy(const QString &path)
{
    static int copies = 0;
    const QString copy = path + QStringLiteral(".copy%1").arg(++copies);
    if (QFile::exists(path) && !QFile::copy(path, copy))
        return {};
    return copy;
}
