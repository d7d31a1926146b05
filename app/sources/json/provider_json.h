#pragma once

#include "sources/json/provider_limits.h"
#include "sources/json/provider_value.h"
#include "support/worker.h"

#include <QByteArray>
#include <type_traits>

#include <qcorotask.h>

namespace zelto {

// Decoding of provider bodies (UTF-8 repaired only when invalid, whole numbers wider than 64
// bits read as real numbers, a lone surrogate escape in a text as U+FFFD). A small body is
// parsed whole; a larger list or object is checked once and then read where it lies, its
// elements parsed a window at a time whenever it is walked (ProviderLimits). A body that is no
// JSON, holds a number beyond the range of a double or nests deeper than 1,024 levels throws
// std::runtime_error.
class ProviderJson
{
public:
    // Bodies larger than this are decoded in a background worker.
    static constexpr qsizetype workerThreshold = 200000;
    static bool decodesInWorker(qsizetype bodySize) { return bodySize > workerThreshold; }

    // Decodes on the calling thread.
    static ProviderValue parse(const QByteArray &body, const ProviderLimits &limits = {});
    // parse on the calling loop up to workerThreshold bytes, in a background worker above.
    static QCoro::Task<ProviderValue> parseBody(QByteArray body);

    // read(answer): in a background worker when the answer is a large one, which each walk
    // parses, else on the calling thread. read must take what it needs by value.
    template <typename Read>
    static QCoro::Task<std::invoke_result_t<Read, const ProviderValue &>> readRows(ProviderValue answer, Read read)
    {
        using Result = std::invoke_result_t<Read, const ProviderValue &>;
        if (!answer.isLarge())
            co_return read(answer);
        // The work and its task are named locals: GCC 12 destroys temporaries of a co_await
        // expression twice, and the work holds the answer.
        auto work = [answer, read] { return read(answer); };
        QCoro::Task<Result> task = inWorker(std::move(work));
        Result result = co_await task;
        co_return result;
    }

    // The body with malformed UTF-8 sequences replaced by U+FFFD.
    static QByteArray repairedUtf8(const QByteArray &body);
};

} // namespace zelto
