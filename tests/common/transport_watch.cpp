/*
 * Puts the watch in front of the shared transport for as long as it lives. The constructor
 * remembers the current shared transport and installs itself, and the destructor puts the
 * remembered one back. send records each request in a list it shares with the running coroutine,
 * then passes the request on. The counting queries read that list, and waitUntilQuiet combines
 * them with runs of the event loop.
 */
#include "common/transport_watch.h"
#include "common/wait_for.h"

#include "common/event_queue.h"

#include <QDeadlineTimer>
#include <QTest>
#include <algorithm>

namespace zelto::testing {

TransportWatch::TransportWatch() : m_next(HttpTransport::shared())
{
    HttpTransport::setShared(this);
}

TransportWatch::~TransportWatch()
{
    HttpTransport::setShared(&m_next); // the one it replaced is the shared one again
}

QCoro::Task<HttpResponse> TransportWatch::send(HttpRequest request)
{
    // The coroutine keeps its own reference to the list and to its slot index, so it can still
    // record an outcome if the watch is destroyed before the answer comes.
    const std::shared_ptr<QList<Sent>> sent = m_sent;
    const qsizetype at = sent->size();
    sent->append(Sent{request.method, request.url});
    // The reference is copied out of the watch before the first suspension, so the rest of the
    // coroutine reads no member of the watch.
    HttpTransport &next = m_next;
    try {
        HttpResponse response = co_await next.send(std::move(request));
        (*sent)[at].outcome = Outcome::answered;
        (*sent)[at].status = response.status;
        co_return response;
    } catch (const HttpTimeout &) {
        (*sent)[at].outcome = Outcome::timedOut;
        // Each failure kind is recorded and then rethrown unchanged, so callers see the same
        // exception they would see without the watch.
        throw;
    } catch (const HttpBodyTooLarge &) {
        (*sent)[at].outcome = Outcome::tooLarge;
        throw;
    } catch (...) {
        (*sent)[at].outcome = Outcome::failed;
        throw;
    }
}

int TransportWatch::sentTo(const QString &path) const
{
    return int(std::count_if(m_sent->begin(), m_sent->end(), [&](const Sent &one) { return one.url.path() == path; }));
}

int TransportWatch::running() const
{
    return int(
        std::count_if(m_sent->begin(), m_sent->end(), [](const Sent &one) { return one.outcome == Outcome::running; }));
}

bool TransportWatch::waitUntilQuiet(int boundMs) const
{
    const QDeadlineTimer deadline(boundMs);
    for (;;) {
        // Waits for the running count to reach zero within whatever is left of the bound, clamped
        // at zero once the deadline has passed.
        if (!waitFor([&] { return running() == 0; }, int(qMax<qint64>(0, deadline.remainingTime()))))
            return false;
        const int before = sentCount();
        // Two drains run what the answers queued, and then what that in turn queued. For example,
        // an answer whose handler sends a follow-up request leaves sentCount one above before, so
        // the loop waits again.
        drainEventQueue();
        drainEventQueue();
        if (running() == 0 && sentCount() == before)
            return true;
    }
}

} // namespace zelto::testing
