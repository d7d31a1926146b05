#pragma once

#include "common/event_bound.h"
#include "support/http_transport.h"

#include <QList>
#include <memory>

namespace zelto::testing {

// While alive it is the shared transport: it hands every request on to the transport it
// replaced and notes what became of it. A request shows here the moment the app logic sends
// it, before any server can see it, so "nothing was sent" is a fact of the event loop rather
// than of a wait; and "no request is running" is a state the tests can wait for.
class TransportWatch : public HttpTransport
{
public:
    enum class Outcome { running, answered, timedOut, tooLarge, failed };
    struct Sent {
        QByteArray method;
        QUrl url;
        Outcome outcome = Outcome::running;
        int status = 0; // of an answered request
    };

    TransportWatch();
    ~TransportWatch() override;
    TransportWatch(const TransportWatch &) = delete;
    TransportWatch &operator=(const TransportWatch &) = delete;

    QCoro::Task<HttpResponse> send(HttpRequest request) override;

    // Every request sent while the watch was in place, in the order sent.
    const QList<Sent> &sent() const { return *m_sent; }
    int sentCount() const { return int(m_sent->size()); }
    // Requests sent to an address path (without its query).
    int sentTo(const QString &path) const;
    int running() const;
    // Runs the event loop until no request is running and what their answers queued has run,
    // twice over without a new request; false when boundMs of real time pass first.
    bool waitUntilQuiet(int boundMs = eventBoundMs) const;

private:
    HttpTransport &m_next;
    // Shared with the requests, which may end after the watch.
    std::shared_ptr<QList<Sent>> m_sent = std::make_shared<QList<Sent>>();
};

} // namespace zelto::testing
