#pragma once

#include "service/records/app_release.h"

#include <QString>
#include <functional>

#include <qcorotask.h>

namespace zelto {

enum class InstallerDownload {
    verified, // the file holds the release's installer
    damaged,  // the digest differs, or more came than the installer's size: nothing is kept
    failed,   // file, connection, status or silence: the file as it was before
};

// Downloads the installer of release into path, written through a QSaveFile and hashed as it
// arrives; the file is replaced only when the SHA-256 digest is the release's, and a damaged
// download also removes what path held. progress gets received / total (the response's
// length, else the release's size) after each piece while a total is known. The transfer has
// no total deadline but ends after 30 s without a byte, and as damaged once more arrived than
// the release's size or the reply's length, whichever is known and smaller.
QCoro::Task<InstallerDownload> downloadInstaller(AppRelease release, QString path,
                                                 std::function<void(double)> progress);

// The lower-case hexadecimal SHA-256 digest of a file, computed on a worker; "" when it cannot
// be read.
QCoro::Task<QString> sha256OfFile(QString path);

} // namespace zelto
