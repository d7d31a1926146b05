#pragma once

#include <QByteArray>
#include <QJsonValue>

#include <qcorotask.h>

namespace zelto {

// Decoding of provider bodies: UTF-8 checked and repaired only when invalid, then parsed with a
// parser kept per thread. A body with a number wider than 64 bits falls back to Qt's reader.
class ProviderJson
{
public:
    // Bodies larger than this are decoded in a background worker.
    static constexpr qsizetype workerThreshold = 200000;

    // Decodes on the calling thread; throws std::runtime_error for a body that is no JSON.
    static QJsonValue decode(const QByteArray &body);
    // The body with malformed UTF-8 sequences replaced by U+FFFD; unchanged when valid.
    static QByteArray repairedUtf8(const QByteArray &body);
    // decode on the calling loop up to workerThreshold bytes, in a background worker above.
    static QCoro::Task<QJsonValue> decodeBody(QByteArray body);
    static bool decodesInWorker(qsizetype bodySize) { return bodySize > workerThreshold; }
};

} // namespace zelto
