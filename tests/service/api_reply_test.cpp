/*
 * Checks how the service client turns raw replies into results or failures, with a fake server
 * scripted one reply at a time. A table of status, body and content type is run through a single
 * profiles call; each row must either succeed or fail with a given error, message and status, and
 * the maintenance notices are counted. Further tests cover an oversized unpacked body, the timing
 * and failure of the maintenance callback, records of the wrong shape, the fake's request checks
 * and which redirects are followed.
 */
#include "service_fixture.h"

#include "fakes/playlists/fake_playlist_server.h"

using namespace zelto;
using namespace zelto::testing;

namespace {

// One scripted reply for GET /profiles, together with the outcome the decoder must give for it.
struct DecoderCase {
    const char *name;
    int status;
    QByteArray body;
    const char *contentType;
    // Expected outcome: error "" means the call succeeds.
    QString error;
    QString message;
    // How many times onMaintenance must be called for this reply.
    int maintenanceCalls;
};

class ReplyDecoder : public ServiceTest
{
};

TEST_F(ReplyDecoder, TurnsEveryReplyIntoAResultOrAnApiException)
{
    // The rows state the rules. Success needs ok to be the literal true, and it then wins over any
    // status, even 500 or a maintenance 503. A body that is not a JSON object in valid UTF-8 fails
    // as bad_response, with the status in its message. ok false without texts fails as error with
    // the default message. Maintenance is reported only when it is the literal true.
    const DecoderCase cases[] = {
        {"ok false without error or message", 200, R"({"ok":false})", "application/json", "error", "Hata", 0},
        {"service refusal keeps its texts", 401, R"({"ok":false,"error":"otp_required","message":"Kod & <b>gir</b>"})",
         "application/json", "otp_required", "Kod & <b>gir</b>", 0},
        {"ok that is not the literal true", 200, R"({"ok":1,"profiles":[]})", "application/json", "error", "Hata", 0},
        {"HTML error page", 502, "<html><body>Bad gateway</body></html>", "text/html", "bad_response",
         "Sunucu yanıtı okunamadı (502).", 0},
        {"maintenance reply", 503, R"({"ok":false,"maintenance":true,"t":"Bakım","m":"Birazdan döneriz"})",
         "application/json", "error", "Hata", 1},
        {"503 that is no JSON", 503, "Service Unavailable", "text/plain", "bad_response",
         "Sunucu yanıtı okunamadı (503).", 0},
        {"503 whose maintenance is not the literal true", 503, R"({"ok":false,"maintenance":1})", "application/json",
         "error", "Hata", 0},
        {"ok true wins over status 500", 500, R"({"ok":true,"profiles":[]})", "application/json", "", "", 0},
        {"ok true on a maintenance 503 still succeeds", 503, R"({"ok":true,"maintenance":true,"t":"T","m":"M"})",
         "application/json", "", "", 1},
        {"invalid UTF-8", 200, "{\"ok\":true,\"name\":\"\xff\xfe\"}", "application/json", "bad_response",
         "Sunucu yanıtı okunamadı (200).", 0},
        {"JSON that is no object", 200, R"([{"ok":true}])", "application/json", "bad_response",
         "Sunucu yanıtı okunamadı (200).", 0},
        {"empty body", 204, "", "application/json", "bad_response", "Sunucu yanıtı okunamadı (204).", 0},
    };
    QList<QPair<QString, QString>> maintenance;
    // Records every notice, so each row's count and texts can be checked.
    api.onMaintenance = [&](const QString &title, const QString &message) { maintenance.append({title, message}); };

    for (const DecoderCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, so counts from one row do not carry into the next.
        maintenance.clear();
        // Each row queues exactly one reply, which the single call below consumes.
        fake.enqueue("GET", "/profiles", ScriptedReply::text(c.body, c.status, c.contentType));
        if (c.error.isEmpty()) {
            EXPECT_NO_THROW(awaitTask(api.profiles(tokens.user)));
        } else {
            const ApiException failure = apiFailure(api.profiles(tokens.user));
            EXPECT_EQ(failure.error, c.error);
            EXPECT_EQ(failure.message, c.message);
            // The failure carries the reply's HTTP status, for example 502 for the HTML page.
            EXPECT_EQ(failure.status, c.status);
        }
        // ASSERT ends the test before maintenance[0] is read when the count is wrong.
        ASSERT_EQ(maintenance.size(), c.maintenanceCalls);
        // Only the failing maintenance row has its texts checked; the row that succeeds uses other
        // texts.
        if (c.maintenanceCalls && !c.error.isEmpty()) {
            EXPECT_EQ(maintenance[0], qMakePair(QString("Bakım"), QString("Birazdan döneriz")));
        }
    }
}

TEST_F(ReplyDecoder, AReplyPastWhatTheServiceSendsFailsAsTooLarge)
{
    // A few KB of gzip that unpack to far more than a reply of one account holds.
    const QByteArray unpacked = R"({"ok":true,"profiles":[)" + QByteArray(2 * ZeltoApi::replyCap, ' ') + "]}";
    ScriptedReply bomb = ScriptedReply::json(FakePlaylistServer::gzip(unpacked));
    // Marked as gzip, so the expected HttpBodyTooLarge shows that the cap counts unpacked bytes.
    bomb.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip")));
    fake.enqueue("GET", "/profiles", bomb);
    EXPECT_THROW(awaitTask(api.profiles(tokens.user)), HttpBodyTooLarge);
}

TEST_F(ReplyDecoder, MaintenanceIsToldBeforeTheCallerSeesTheFailure)
{
    // Maintenance is on with an empty message, which the callback must receive unchanged.
    fake.setMaintenance(true, "Bakım", "");
    bool toldFirst = false;
    api.onMaintenance = [&](const QString &title, const QString &message) {
        // The flag only becomes true if the callback ran with exactly these texts by the time the
        // failure is returned.
        toldFirst = title == "Bakım" && message.isEmpty();
    };
    const ApiException failure = apiFailure(api.refresh(tokens.refresh));
    EXPECT_TRUE(toldFirst);
    EXPECT_EQ(failure.status, 503);
}

TEST_F(ReplyDecoder, AFailingMaintenanceHandlerDoesNotHideTheReply)
{
    fake.setMaintenance(true, "Bakım", "Birazdan");
    // A throwing callback must not replace the reply's own failure: the caller still gets error
    // maintenance.
    api.onMaintenance = [](const QString &, const QString &) { throw std::runtime_error("handler broke"); };
    EXPECT_EQ(apiFailure(api.profiles(tokens.user)).error, "maintenance");
}

TEST_F(ReplyDecoder, ARecordOfTheWrongShapeFailsAsADecodeError)
{
    // max is a string where a number is expected. ok true passes the envelope check, so the
    // failure is a DecodeError, not an ApiException.
    fake.enqueue("GET", "/profiles", ScriptedReply::json(R"({"ok":true,"max":"many"})"));
    EXPECT_THROW(awaitTask(api.profiles(tokens.user)), DecodeError);
    // A login reply with a token but no user record fails in the same way.
    fake.enqueue("POST", "/auth/login", ScriptedReply::json(R"({"ok":true,"user_token":"ut"})"));
    EXPECT_THROW(awaitTask(api.login("ayse", "secret")), DecodeError);
}

// The fake is strict: a scripted reply answers only its method, and only a request with the
// tokens its endpoint needs; a refused token says so.
TEST_F(ReplyDecoder, ScriptedRepliesWaitForARequestThatPassesTheChecks)
{
    // The reply is queued for GET /profiles. The first request has an unknown token, so the fake
    // refuses it as unauthorized and keeps the queued reply.
    fake.enqueue("GET", "/profiles", ScriptedReply::json(R"({"ok":true,"max":"many"})"));
    EXPECT_EQ(apiFailure(api.profiles(QStringLiteral("ut-unknown"))).error, "unauthorized");
    // A POST does not take the queued GET reply either; the fake answers it as usual.
    EXPECT_EQ(awaitTask(api.saveProfile(tokens.user, QJsonObject{{"name", "Ece"}})).name, "Ece"); // a POST
    // Only this GET with a valid token takes the queued malformed reply.
    EXPECT_THROW(awaitTask(api.profiles(tokens.user)), DecodeError);
}

TEST_F(ReplyDecoder, RedirectsStayWithTheServiceAndTokensGoNowhereElse)
{
    // A second server that answers everything, so any request sent away from the service would
    // show up in its log.
    FakeHttpServer elsewhere;
    elsewhere.setFallback([](const RecordedRequest &) { return ScriptedReply::json(R"({"ok":true,"profiles":[]})"); });
    ScriptedReply away = ScriptedReply::text("", 302);
    away.headers.append({"Location", elsewhere.baseUrl().toEncoded() + "/api/v1/profiles"});
    fake.enqueue("GET", "/profiles", away);
    // A redirect to another host is not followed: the call fails with status 302, and the other
    // server receives no request.
    EXPECT_EQ(apiFailure(api.profiles(tokens.user)).status, 302);
    EXPECT_TRUE(elsewhere.requests().isEmpty());

    ScriptedReply within = ScriptedReply::text("", 307);
    // A relative Location stays on the service's host and is followed.
    within.headers.append({QByteArray("Location"), QByteArray("/api/v1/profiles")});
    fake.enqueue("GET", "/profiles", within);
    EXPECT_NO_THROW(awaitTask(api.profiles(tokens.user)));
    // Three requests: the 302, the 307 and the one the redirect led to, which still carries the
    // user token.
    ASSERT_EQ(fake.requestsTo("/profiles").size(), 3);
    EXPECT_EQ(fake.requestsTo("/profiles").last().header("X-User-Token"), tokens.user.toUtf8());
}

} // namespace
