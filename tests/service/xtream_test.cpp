/*
 * Checks ZeltoApi::testXtream against a local FakeHttpServer that stands in for an Xtream panel.
 * The call answers std::nullopt when the account is usable, and otherwise a short reason: "auth",
 * "status:" followed by the status, or "net". The fixture's test() sends the fixed user and
 * password to a server address and waits for the answer. panel records every request and plays
 * back queued or fallback replies.
 */
#include "common/event_bound.h"
#include "common/fake_clock.h"
#include "common/task_wait.h"
#include "common/wait_for.h"
#include "fakes/fake_http_server.h"
#include "service/zelto_api.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace zelto;
using namespace zelto::testing;

namespace {

// Both values hold spaces and characters that need escaping in a query. The requests must carry
// the username trimmed and the password exactly as given.
const QString user = "  u s&r+1 ";
const QString password = " p#ss w+rd ";

class XtreamTest : public ::testing::Test
{
protected:
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(panel.port()); }
    std::optional<QString> test(const QString &server)
    {
        return awaitTask(ZeltoApi::testXtream(server, user, password));
    }

    FakeHttpServer panel;
};

TEST_F(XtreamTest, AnswersFromThePanelsAccountData)
{
    // Only user_info decides. auth must be 1 or "1". A status that is not Active, compared without
    // regard to letter case, comes back after "status:". A missing or non-object user_info, a body
    // that is not JSON, or a body over 1 MiB gives "net".
    const struct {
        const char *name;
        ScriptedReply reply;
        std::optional<QString> answer;
    } cases[] = {
        {"active", ScriptedReply::json(R"({"user_info":{"auth":1,"status":"Active"}})"), std::nullopt},
        {"active in capitals", ScriptedReply::json(R"({"user_info":{"auth":1,"status":"ACTIVE"}})"), std::nullopt},
        {"no status counts as active", ScriptedReply::json(R"({"user_info":{"auth":"1"}})"), std::nullopt},
        {"the status code is not looked at", ScriptedReply::json(R"({"user_info":{"auth":1}})", 404), std::nullopt},
        {"expired", ScriptedReply::json(R"({"user_info":{"auth":1,"status":"Expired"}})"), QString("status:Expired")},
        {"malformed text is replaced, not refused",
         ScriptedReply::json("{\"user_info\":{\"auth\":1,\"status\":\"Ban\xff\"}}"), QString("status:Ban\uFFFD")},
        {"auth 0", ScriptedReply::json(R"({"user_info":{"auth":0,"status":"Active"}})"), QString("auth")},
        {"auth missing", ScriptedReply::json(R"({"user_info":{"status":"Active"}})"), QString("auth")},
        {"no user_info", ScriptedReply::json(R"({"server_info":{"url":"p"}})"), QString("net")},
        {"user_info of another type", ScriptedReply::json(R"({"user_info":[]})"), QString("net")},
        {"not JSON", ScriptedReply::text("<html>panel</html>", 200, "text/html"), QString("net")},
        {"account data padded to 1 MiB",
         ScriptedReply::json(R"({"user_info":{"auth":1},"pad":")" + QByteArray((1 << 20) - 33, 'x') + "\"}"),
         std::nullopt},
        {"a body past 1 MiB is no account data",
         ScriptedReply::json(R"({"user_info":{"auth":1},"pad":")" + QByteArray(1 << 20, 'x') + "\"}"), QString("net")},
    };
    // Each case queues one reply for the next request. In the padded cases the JSON around the
    // padding is 33 bytes. The first body is therefore exactly 1048576 bytes and passes, while the
    // second is 1048609 bytes and gives net.
    for (const auto &c : cases) {
        panel.enqueue("GET", "/player_api.php", c.reply);
        EXPECT_EQ(test("http://" + host()), c.answer) << c.name;
    }
}

TEST_F(XtreamTest, APastedAddressTestsThePanelItNames)
{
    // Every request gets an authorised answer, so only the address the client builds is under
    // test.
    panel.setFallback([](const RecordedRequest &) { return ScriptedReply::json(R"({"user_info":{"auth":1}})"); });
    // The scheme is optional, and surrounding spaces and trailing slashes are dropped. Any query
    // or file name in the pasted address is replaced by player_api.php in the same folder, so a
    // /panel/ prefix stays.
    const struct {
        QString server;
        QByteArray path;
    } cases[] = {
        {"http://" + host(), "/player_api.php"},
        {host(), "/player_api.php"},
        {"  http://" + host() + "///  ", "/player_api.php"},
        {"http://" + host() + "/player_api.php?username=old&password=old&action=get_live_streams", "/player_api.php"},
        {host() + "/get.php?username=old&password=old&type=m3u_plus&output=ts", "/player_api.php"},
        {"http://" + host() + "/panel/player_api.php", "/panel/player_api.php"},
    };
    for (const auto &c : cases) {
        panel.clearRequests();
        EXPECT_EQ(test(c.server), std::nullopt) << c.server.toStdString();
        ASSERT_EQ(panel.requests().size(), 1);
        const RecordedRequest &request = panel.requests().first();
        EXPECT_EQ(request.path, c.path);
        // The query must hold exactly username and then password; the old values in the pasted
        // address are not carried over.
        EXPECT_EQ(request.queryItems(),
                  (QList<QPair<QString, QString>>{{"username", user.trimmed()}, {"password", password}}));
    }
}

TEST_F(XtreamTest, SendsOnlyThePlayersUserAgentAndFollowsRedirects)
{
    FakeHttpServer moved;
    moved.setFallback([](const RecordedRequest &) { return ScriptedReply::json(R"({"user_info":{"auth":1}})"); });
    ScriptedReply away = ScriptedReply::text("", 302);
    // The 302 points at a second server, so the test can see that the redirect was followed there.
    away.headers.append({QByteArray("Location"), moved.baseUrl().toEncoded() + "/player_api.php?username=u"});
    panel.enqueue("GET", "/player_api.php", away);

    EXPECT_EQ(test("http://" + host()), std::nullopt);
    ASSERT_EQ(panel.requests().size(), 1);
    EXPECT_EQ(moved.requests().size(), 1);
    const RecordedRequest &request = panel.requests().first();
    // The request to the first panel must carry the player's User-Agent and none of the service's
    // token or content headers.
    EXPECT_EQ(request.header("User-Agent"), "IPTVSmartersPlayer");
    for (const QByteArray name : {"Authorization", "X-User-Token", "X-Profile-Token", "Content-Type"})
        EXPECT_FALSE(request.hasHeader(name)) << name.constData();
}

TEST_F(XtreamTest, AnythingThatGoesWrongIsNet)
{
    // An empty address, a closed port and a non-http scheme all end as net rather than as an
    // exception.
    EXPECT_EQ(test(""), "net");
    EXPECT_EQ(test("http://127.0.0.1:1"), "net");
    EXPECT_EQ(test("ftp://" + host()), "net");
}

TEST_F(XtreamTest, GivesUpAfterFifteenSecondsOnTheProcessClock)
{
    FakeClock clock;
    ScriptedReply stall;
    stall.stall = true;
    panel.enqueue("GET", "/player_api.php", stall);
    RunningTask<std::optional<QString>> task(ZeltoApi::testXtream("http://" + host(), user, password));
    // The clock moves only once the stalled request has reached the panel.
    ASSERT_TRUE(waitFor([&] { return panel.requests().size() == 1; }, eventBoundMs));
    // Only the fake clock decides the timeout: 14999 ms is not enough, and the 15000th millisecond
    // ends the call with net.
    clock.advance(14999);
    EXPECT_FALSE(task.finished());
    clock.advance(1);
    EXPECT_EQ(task.result(), "net");
}

} // namespace
