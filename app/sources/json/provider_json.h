#pragma once

#include "sources/json/provider_value.h"

#include <QByteArray>
#include <optional>

#include <qcorotask.h>

namespace zelto {

// Decoding of provider bodies: UTF-8 checked and repaired only when invalid, then parsed with a
// parser kept per thread. Whole numbers wider than 64 bits read as real numbers and a lone
// surrogate escape in a text as U+FFFD. A body that is no JSON, or holds a number beyond the
// range of a double, throws std::runtime_error.
class ProviderJson
{
public:
    // Bodies larger than this are decoded in a background worker.
    static constexpr qsizetype workerThreshold = 200000;
    static bool decodesInWorker(qsizetype bodySize) { return bodySize > workerThreshold; }

    // Decodes on the calling thread.
    static ProviderValue parse(const QByteArray &body);
    // parse on the calling loop up to workerThreshold bytes, in a background worker above.
    static QCoro::Task<ProviderValue> parseBody(QByteArray body);

    // The body with malformed UTF-8 sequences replaced by U+FFFD.
    static QByteArray repairedUtf8(const QByteArray &body);

private:
    // UTF-8 repaired when invalid, whole numbers wider than 64 bits read as real numbers.
    static ProviderValue parseRepaired(const QByteArray &body);
    // None when the body is no valid UTF-8; std::range_error for a number beyond 64 bits.
    static std::optional<ProviderValue> parseUtf8(const QByteArray &body);
    static ProviderValue parseWideNumbers(const QByteArray &body);
};

} // namespace zelto
