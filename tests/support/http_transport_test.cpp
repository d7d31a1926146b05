#include "common/fake_clock.h"
#include "common/task_wait.h"
#include "fakes/fake_http_server.h"
#include "support/http_transport.h"

#include <QTest>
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 1; }, 5000));
    clock.advance(24999);
    EXPECT_FALSE(task.finished());
    clock.advance(1);
    try {
        task.result(2000);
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
