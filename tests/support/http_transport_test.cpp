#include "common/event_bound.h"
#include "common/fake_clock.h"
#include "common/task_wait.h"
#include "common/wait_for.h"
#include "fakes/fake_http_server.h"
#include "support/http_transport.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace zelto;
using namespace zelto::testing;

namespace {

HttpRequest get(const QUrl &url, int timeoutMs = 25000)
{
    HttpRequest request;
    request.url = url;
    request.timeoutMs = timeoutMs;
    return request;
}

QUrl at(const FakeHttpServer &server, const QString &path)
{
    return server.baseUrl().resolved(QUrl(path));
}

// A reply as Qt's network stack may hand one over: finished without an error, with a status of
// 200 and the length the server announced, and with whatever body came.
class EndedReply : public QNetworkReply
{
public:
    EndedReply(const QNetworkRequest &request, QByteArray body, qint64 announced) : m_body(std::move(body))
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::GetOperation);
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
        setRawHeader("Content-Length", QByteArray::number(announced));
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        QMetaObject::invokeMethod(
            this,
            [this] {
                emit metaDataChanged();
                emit readyRead();
                setFinished(true);
                emit finished();
            },
            Qt::QueuedConnection);
    }
    void abort() override {}
    qint64 bytesAvailable() const override { return m_body.size() - m_read + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 most) override
    {
        const qint64 count = qMin(most, qint64(m_body.size()) - m_read);
        std::copy_n(m_body.constData() + m_read, count, data);
        m_read += count;
        return count;
    }

private:
    QByteArray m_body;
    qint64 m_read = 0;
};

// A network stack whose every reply is an EndedReply of the given body and announced length.
class EndedReplies : public QNetworkAccessManager
{
public:
    EndedReplies(QByteArray body, qint64 announced) : m_body(std::move(body)), m_announced(announced) {}

protected:
    QNetworkReply *createRequest(Operation, const QNetworkRequest &request, QIODevice *) override
    {
        return new EndedReply(request, m_body, m_announced);
    }

private:
    QByteArray m_body;
    qint64 m_announced;
};

} // namespace

TEST(HttpTransport, ErrorStatusWithBodyIsAReply)
{
    FakeHttpServer server;
    server.route("GET", "/down",
                 [](const RecordedRequest &) { return ScriptedReply::json(R"({"maintenance":true})", 503); });
    server.route("GET", "/missing", [](const RecordedRequest &) { return ScriptedReply::text("nope", 404); });

    const HttpResponse down = awaitTask(HttpTransport::shared().send(get(at(server, "/down"))));
    EXPECT_EQ(down.status, 503);
    EXPECT_EQ(down.body, R"({"maintenance":true})");
    EXPECT_EQ(down.header("content-type"), "application/json");
    EXPECT_EQ(awaitTask(HttpTransport::shared().send(get(at(server, "/missing")))).status, 404);
}

TEST(HttpTransport, StalledServerTimesOutOnFakeTimeWithoutRealWait)
{
    FakeClock clock;
    FakeHttpServer server;
    ScriptedReply stall;
    stall.stall = true;
    server.route("GET", "/stall", [stall](const RecordedRequest &) { return stall; });

    RunningTask<HttpResponse> task(HttpTransport::shared().send(get(at(server, "/stall"), 25000)));
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 1; }, eventBoundMs));
    clock.advance(24999);
    EXPECT_FALSE(task.finished());
    clock.advance(1);
    try {
        task.result();
        FAIL() << "expected a time-out";
    } catch (const HttpTimeout &timeout) {
        EXPECT_EQ(QString::fromUtf8(timeout.what()).contains("127.0.0.1"), false);
    }
}

TEST(HttpTransport, ConnectionFailuresAreTheirOwnKind)
{
    FakeHttpServer server;
    ScriptedReply drop;
    drop.closeWithoutReply = true;
    server.route("GET", "/drop", [drop](const RecordedRequest &) { return drop; });
    ScriptedReply cut = ScriptedReply::text(QByteArray(1000, 'x'));
    cut.truncateAfter = 10;
    server.route("GET", "/cut", [cut](const RecordedRequest &) { return cut; });
    const QUrl refused(QStringLiteral("http://127.0.0.1:1/x?password=secret"));

    for (const QUrl &url : {at(server, "/drop"), at(server, "/cut"), refused}) {
        try {
            awaitTask(HttpTransport::shared().send(get(url)));
            ADD_FAILURE() << "expected a connection failure for " << url.path().toStdString();
        } catch (const HttpConnectionError &error) {
            EXPECT_FALSE(QString::fromUtf8(error.what()).contains("secret"));
        }
    }
    EXPECT_THROW(awaitTask(HttpTransport::shared().send(get(QUrl("file:///etc/passwd")))), HttpConnectionError);
}

// Qt may end a reply whose connection closed early as if it were whole, and may send a request
// again by itself after part of the body came: neither is the answer, kept or sunk.
TEST(HttpTransport, ABodyOtherThanItsAnnouncedLengthIsABrokenTransfer)
{
    const QByteArray whole(5000, 'w');
    const struct {
        const char *what;
        QByteArray body;
        bool answers;
    } cases[] = {
        {"whole", whole, true},
        {"cut short", whole.left(100), false},
        {"a piece, then all of it again", whole.left(100) + whole, false},
    };
    for (const auto &c : cases) {
        for (const bool sunk : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (sunk ? ", sunk" : ", kept"));
            QtHttpTransport transport(std::make_unique<EndedReplies>(c.body, whole.size()));
            HttpRequest request = get(QUrl(QStringLiteral("http://127.0.0.1:9/installer")));
            QByteArray arrived;
            if (sunk)
                request.bodySink = [&arrived](const HttpResponse &, const QByteArray &piece) {
                    arrived += piece;
                    return true;
                };
            if (c.answers)
                EXPECT_EQ(awaitTask(transport.send(request)).body + arrived, whole);
            else
                EXPECT_THROW(awaitTask(transport.send(request)), HttpConnectionError);
        }
    }
}

TEST(HttpTransport, SendsHeadersExactlyAndBodies)
{
    FakeHttpServer server;
    server.route("POST", "/echo", [](const RecordedRequest &r) { return ScriptedReply::json(r.body); });
    HttpRequest request = get(at(server, "/echo"));
    request.method = "POST";
    request.body = R"({"a":1})";
    request.headers = {{"Authorization", "Bearer t"}, {"X-User-Token", ""}, {"User-Agent", "ZeltoTV-App/1.2.10"}};

    const HttpResponse response = awaitTask(HttpTransport::shared().send(request));
    EXPECT_EQ(response.body, R"({"a":1})");
    const RecordedRequest &seen = server.requests().at(0);
    EXPECT_EQ(seen.header("Authorization"), "Bearer t");
    EXPECT_TRUE(seen.hasHeader("X-User-Token"));
    EXPECT_EQ(seen.header("X-User-Token"), "");
    EXPECT_EQ(seen.header("User-Agent"), "ZeltoTV-App/1.2.10");
    EXPECT_FALSE(seen.hasHeader("Cookie"));
}

TEST(HttpTransport, BodyCapAbortsOnceMoreArrived)
{
    FakeHttpServer server;
    ScriptedReply big = ScriptedReply::text(QByteArray(3 * 1024 * 1024, 'g'));
    big.chunked = true;
    server.route("GET", "/big", [big](const RecordedRequest &) { return big; });
    server.route("GET", "/fits", [](const RecordedRequest &) { return ScriptedReply::text(QByteArray(1000, 'g')); });

    HttpRequest request = get(at(server, "/big"));
    request.maxBodyBytes = 1024 * 1024;
    EXPECT_THROW(awaitTask(HttpTransport::shared().send(request)), HttpBodyTooLarge);
    request.url = at(server, "/fits");
    request.maxBodyBytes = 1000;
    EXPECT_EQ(awaitTask(HttpTransport::shared().send(request)).body.size(), 1000);
    // A request that names no cap has one all the same: no peer's body is taken whatever it is.
    EXPECT_GT(HttpRequest().maxBodyBytes, 0);
}

TEST(HttpTransport, RedirectPolicies)
{
    FakeHttpServer home;
    FakeHttpServer other;
    home.route("GET", "/final", [](const RecordedRequest &) { return ScriptedReply::text("home"); });
    other.route("GET", "/final", [](const RecordedRequest &) { return ScriptedReply::text("other"); });
    const QByteArray elsewhere = other.baseUrl().toString().toUtf8() + "/final";
    home.route("GET", "/same", [](const RecordedRequest &) {
        ScriptedReply r = ScriptedReply::text("", 302);
        r.headers.append({QByteArray("Location"), QByteArray("/final")});
        return r;
    });
    home.route("GET", "/away", [elsewhere](const RecordedRequest &) {
        ScriptedReply r = ScriptedReply::text("", 302);
        r.headers.append({QByteArray("Location"), elsewhere});
        return r;
    });

    struct Case {
        const char *path;
        RedirectPolicy policy;
        int status;
        QByteArray body;
    } cases[] = {
        {"/same", RedirectPolicy::sameOrigin, 200, "home"},
        {"/away", RedirectPolicy::sameOrigin, 302, ""},
        {"/away", RedirectPolicy::any, 200, "other"},
        {"/same", RedirectPolicy::none, 302, ""},
    };
    for (const Case &c : cases) {
        HttpRequest request = get(at(home, QString::fromLatin1(c.path)));
        request.redirects = c.policy;
        const HttpResponse response = awaitTask(HttpTransport::shared().send(request));
        EXPECT_EQ(response.status, c.status) << c.path << " policy " << int(c.policy);
        EXPECT_EQ(response.body, c.body) << c.path << " policy " << int(c.policy);
    }
}

ScriptedReply redirectTo(const QByteArray &location)
{
    ScriptedReply r = ScriptedReply::text("", 302);
    r.headers.append({QByteArray("Location"), location});
    return r;
}

TEST(HttpTransport, CredentialsStayWithTheOriginTheyWereSentTo)
{
    FakeHttpServer home;
    FakeHttpServer other; // another port: another origin
    const QByteArray homeFinal = home.baseUrl().toString().toUtf8() + "/final";
    const QByteArray otherFinal = other.baseUrl().toString().toUtf8() + "/final";
    for (FakeHttpServer *server : {&home, &other})
        server->route("GET", "/final", [](const RecordedRequest &) { return ScriptedReply::text("ok"); });
    home.route("GET", "/same", [](const RecordedRequest &) { return redirectTo("/final"); });
    home.route("GET", "/away", [otherFinal](const RecordedRequest &) { return redirectTo(otherFinal); });
    const QByteArray otherBack = other.baseUrl().toString().toUtf8() + "/back";
    home.route("GET", "/around", [otherBack](const RecordedRequest &) { return redirectTo(otherBack); });
    other.route("GET", "/back", [homeFinal](const RecordedRequest &) { return redirectTo(homeFinal); });

    const HttpHeaders plain = {{"User-Agent", "box"}, {"X-User-Agent", "Model: MAG250"}};
    const HttpHeaders credentials = {{"Authorization", "Bearer tok-1"},
                                     {"cookie", "mac=00%3A1A; stb_lang=en"},
                                     {"Referer", "http://portal.example/c/"},
                                     {"Proxy-Authorization", "Basic cHc="}};
    const struct {
        const char *path;
        FakeHttpServer *final;
        bool credentialsArrive;
    } cases[] = {
        {"/same", &home, true},
        {"/away", &other, false},
        // Dropped once, they stay dropped: the origin that sent the exchange back learns nothing.
        {"/around", &home, false},
    };
    for (const auto &c : cases) {
        home.clearRequests();
        other.clearRequests();
        HttpRequest request = get(at(home, QString::fromLatin1(c.path)));
        request.redirects = RedirectPolicy::any;
        request.headers = plain + credentials;
        EXPECT_EQ(awaitTask(HttpTransport::shared().send(request)).body, "ok") << c.path;
        const QList<RecordedRequest> arrived = c.final->requestsTo("/final");
        ASSERT_EQ(arrived.size(), 1) << c.path;
        for (const auto &[name, value] : plain)
            EXPECT_EQ(arrived.first().header(name), value) << c.path << " " << name.toStdString();
        for (const auto &[name, value] : credentials)
            EXPECT_EQ(arrived.first().header(name), c.credentialsArrive ? value : QByteArray())
                << c.path << " " << name.toStdString();
    }
}

// A certificate and key for 127.0.0.1 made for this run, which the process trusts while it lives.
class TrustedLoopbackCertificate
{
public:
    TrustedLoopbackCertificate() : m_trustedBefore(QSslConfiguration::defaultConfiguration())
    {
        const QString key = m_folder.filePath("key.pem");
        const QString certificate = m_folder.filePath("cert.pem");
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                                  "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                                  "-keyout", key, "-out", certificate});
        if (!openssl.waitForFinished(eventBoundMs) || openssl.exitCode() != 0)
            return;
        m_tls.setLocalCertificate(QSslCertificate::fromPath(certificate).value(0));
        QFile keyFile(key);
        if (keyFile.open(QIODevice::ReadOnly))
            m_tls.setPrivateKey(QSslKey(&keyFile, QSsl::Ec));
        QSslConfiguration trusted = m_trustedBefore;
        trusted.addCaCertificate(m_tls.localCertificate());
        QSslConfiguration::setDefaultConfiguration(trusted);
    }
    ~TrustedLoopbackCertificate() { QSslConfiguration::setDefaultConfiguration(m_trustedBefore); }

    bool made() const { return !m_tls.localCertificate().isNull() && !m_tls.privateKey().isNull(); }
    const QSslConfiguration &tls() const { return m_tls; }

private:
    QTemporaryDir m_folder;
    QSslConfiguration m_trustedBefore;
    QSslConfiguration m_tls = QSslConfiguration::defaultConfiguration();
};

TEST(HttpTransport, AHopFromHttpsToHttpCarriesNoCredentials)
{
    TrustedLoopbackCertificate certificate;
    ASSERT_TRUE(certificate.made()) << "openssl could not make a certificate for 127.0.0.1";
    FakeHttpServer secure(certificate.tls());
    FakeHttpServer plain;
    const QByteArray plainFinal = plain.baseUrl().toString().toUtf8() + "/final";
    secure.route("GET", "/final", [](const RecordedRequest &) { return ScriptedReply::text("secure"); });
    secure.route("GET", "/down", [plainFinal](const RecordedRequest &) { return redirectTo(plainFinal); });
    plain.route("GET", "/final", [](const RecordedRequest &) { return ScriptedReply::text("plain"); });

    HttpRequest request = get(at(secure, "/final"));
    request.redirects = RedirectPolicy::any;
    request.headers = {{"User-Agent", "box"}, {"Authorization", "Bearer tok-1"}, {"Cookie", "mac=00%3A1A"}};
    EXPECT_EQ(awaitTask(HttpTransport::shared().send(request)).body, "secure");
    ASSERT_EQ(secure.requestsTo("/final").size(), 1);
    EXPECT_EQ(secure.requestsTo("/final").first().header("Cookie"), "mac=00%3A1A");

    request.url = at(secure, "/down");
    EXPECT_EQ(awaitTask(HttpTransport::shared().send(request)).body, "plain");
    ASSERT_EQ(plain.requestsTo("/final").size(), 1);
    const RecordedRequest downgraded = plain.requestsTo("/final").first();
    EXPECT_EQ(downgraded.header("User-Agent"), "box");
    EXPECT_FALSE(downgraded.hasHeader("Authorization"));
    EXPECT_FALSE(downgraded.hasHeader("Cookie"));
}

TEST(HttpTransport, ADownloadReachesItsSinkAsItArrivesAndNotTheRedirectsBody)
{
    FakeHttpServer server;
    const QByteArray file = QByteArray(3000, 'f');
    ScriptedReply held = ScriptedReply::text(file, 200, "application/octet-stream");
    held.holdAfter = 1000;
    server.route("GET", "/file", [held](const RecordedRequest &) { return held; });
    server.route("GET", "/moved", [](const RecordedRequest &) {
        ScriptedReply r = ScriptedReply::text("moved away", 302);
        r.headers.append({QByteArray("Location"), QByteArray("/file")});
        return r;
    });

    QByteArray arrived;
    QList<int> statuses;
    HttpRequest request = get(at(server, "/moved"));
    request.redirects = RedirectPolicy::sameScheme;
    request.bodySink = [&](const HttpResponse &head, const QByteArray &piece) {
        statuses.append(head.status);
        EXPECT_EQ(head.header("Content-Length"), "3000");
        arrived += piece;
        return true;
    };
    RunningTask<HttpResponse> task(HttpTransport::shared().send(request));
    ASSERT_TRUE(waitFor([&] { return arrived.size() == 1000; }, eventBoundMs)) << "the start comes before the end";
    EXPECT_FALSE(task.finished());
    server.releaseHeld();
    const HttpResponse response = task.result();
    EXPECT_EQ(response.status, 200);
    EXPECT_TRUE(response.body.isEmpty()) << "a sunk body is not kept";
    EXPECT_EQ(arrived, file);
    EXPECT_EQ(statuses.count(200), statuses.size());
}

TEST(HttpTransport, ASinkTakesOnlySuccessfulBodiesAndARefusalStopsTheTransfer)
{
    FakeHttpServer server;
    server.route("GET", "/file", [](const RecordedRequest &) { return ScriptedReply::text(QByteArray(5000, 'f')); });
    server.route("GET", "/gone", [](const RecordedRequest &) { return ScriptedReply::text("gone", 404); });
    HttpRequest request = get(at(server, "/gone"));
    int pieces = 0;
    request.bodySink = [&pieces](const HttpResponse &, const QByteArray &) {
        ++pieces;
        return false;
    };
    const HttpResponse gone = awaitTask(HttpTransport::shared().send(request));
    EXPECT_EQ(gone.status, 404);
    EXPECT_EQ(gone.body, "gone");
    EXPECT_EQ(pieces, 0);

    request.url = at(server, "/file");
    EXPECT_THROW(awaitTask(HttpTransport::shared().send(request)), HttpConnectionError);
    EXPECT_EQ(pieces, 1);
}

// Without a total deadline only silence ends a download: the bound starts again with every
// piece that arrives.
TEST(HttpTransport, SilenceEndsADownloadThatHasNoTotalDeadline)
{
    FakeClock clock;
    FakeHttpServer server;
    ScriptedReply held = ScriptedReply::text(QByteArray(3000, 'f'));
    held.holdAfter = 100;
    server.route("GET", "/file", [&clock, held](const RecordedRequest &) {
        clock.advance(20000);
        return held;
    });
    qsizetype arrived = 0;
    HttpRequest request = get(at(server, "/file"), 0);
    request.idleTimeoutMs = 30000;
    request.bodySink = [&](const HttpResponse &, const QByteArray &piece) {
        arrived += piece.size();
        return true;
    };
    RunningTask<HttpResponse> task(HttpTransport::shared().send(request));
    ASSERT_TRUE(waitFor([&] { return arrived == 100; }, eventBoundMs));
    clock.advance(29999);
    QCoreApplication::processEvents();
    EXPECT_FALSE(task.finished()) << "50 s after the start, 30 s after the last piece";
    clock.advance(1);
    EXPECT_THROW(task.result(), HttpTimeout);
}
