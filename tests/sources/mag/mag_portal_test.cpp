/*
 * Exercises MagPortal against a FakePortal on loopback: the handshake that walks candidate
 * endpoints derived from the portal address, the exact box headers and token it sends, the
 * deadlines on stalled requests, and the single new handshake and repeat after a refused token.
 * Each fixture test builds a fake with one genre and a session over the shared HTTP transport,
 * with the TransportWatch declared first so it exists before the session takes that transport. The
 * fixture's destructor fails the test if the fake recorded any fault, so the fake's per-request
 * checks are enforced at teardown. Calls run to completion through awaitTask, or stay running
 * through RunningTask so tests can overlap, stall or abandon them.
 */
#include "common/event_bound.h"
#include "common/wait_for.h"
#include "sources/mag/mag_portal.h"

#include "common/event_queue.h"
#include "common/fake_clock.h"
#include "common/task_wait.h"
#include "common/transport_watch.h"
#include "fakes/portal/fake_portal.h"
#include "sources/catalog_error.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace zelto;
using namespace zelto::testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using Answer = FakePortal::Answer;

namespace {

// MAC of the fake box; the failure-text test searches for its first bytes, both raw and
// percent-encoded, to check that failures leave it out.
const QString mac = QStringLiteral("00:1A:79:00:00:01");
// The query most tests send; the fake answers it with the genre list set in the fixture and counts
// it under get_genres.
const MagPortal::Params genresQuery = {{"type", "itv"}, {"action", "get_genres"}};

// Turns a thrown std::exception into its what() text so tests compare failure messages as strings;
// a call that completes gives "no failure", which matches none of the expected messages.
std::string failureOf(QCoro::Task<ProviderValue> task)
{
    try {
        awaitTask(std::move(task));
    } catch (const std::exception &error) {
        return error.what();
    }
    return "no failure";
}

class MagPortalTest : public ::testing::Test
{
protected:
    // One genre, so a successful answer is a one-element array.
    MagPortalTest() { portal.setGenres(QJsonArray{QJsonObject{{"id", "1"}, {"title", "Haber"}}}); }
    // Because this runs after every fixture test, whatever the fake checks on each request, such
    // as the headers, is verified even where the test body does not look; the joined fault list is
    // printed on failure.
    ~MagPortalTest() override { EXPECT_TRUE(portal.faults().isEmpty()) << portal.faults().join('\n').toStdString(); }

    // Runs the shared genres query to completion and rethrows any failure into the test.
    ProviderValue genres() { return awaitTask(session.call(genresQuery)); }

    TransportWatch transport; // before the session, which keeps the shared transport
    FakePortal portal{mac};
    // Declared after the fake, so it is destroyed before the fake it talks to.
    MagPortal session{portal.portalAddress(), mac, HttpTransport::shared()};
};

TEST(MagPortalCandidates, BaseAddressLosesSlashesAndPortalFolders)
{
    // Each address maps to the base the three candidate paths are appended to: surrounding spaces
    // and trailing slashes go, and a trailing c or stalker_portal folder is dropped once, so
    // "/c/c/" keeps "/c" while "/portal" stays whole.
    const struct {
        QString portal;
        QString base;
    } cases[] = {
        {"http://host:8080/c/", "http://host:8080"},          {"http://host/stalker_portal/c", "http://host"},
        {"  http://host/stalker_portal///  ", "http://host"}, {"http://host/c/c/", "http://host/c"},
        {"http://host/portal", "http://host/portal"},
    };
    for (const auto &c : cases) {
        MagPortal session(c.portal, mac, HttpTransport::shared());
        // The order matters, because the handshake tries the candidates in this order.
        EXPECT_EQ(session.candidates(), QStringList({c.base + "/portal.php", c.base + "/stalker_portal/server/load.php",
                                                     c.base + "/server/load.php"}))
            << c.portal.toStdString();
    }
}

TEST_F(MagPortalTest, SendsTheBoxHeadersExactly)
{
    // An exact ordered list: the cookie carries the MAC percent-encoded (":" as %3A, "/" as %2F)
    // and the Referer is the portal address.
    const HttpHeaders expected = {
        {"User-Agent", "Mozilla/5.0 (QtEmbedded; U; Linux; C) AppleWebKit/533.3 (KHTML, like Gecko) MAG200 stbapp "
                       "ver: 2 rev: 250 Safari/533.3"},
        {"X-User-Agent", "Model: MAG250; Link: WiFi"},
        {"Cookie", "mac=00%3A1A%3A79%3A00%3A00%3A01; stb_lang=en; timezone=Europe%2FIstanbul"},
        {"Referer", portal.portalAddress().toUtf8()},
    };
    EXPECT_EQ(session.h(), expected);

    genres();
    HttpHeaders withToken = expected;
    // After the handshake the bearer token sits at index 3, ahead of the Referer, so its position
    // is checked and not just its presence.
    withToken.insert(3, {"Authorization", "Bearer tok-1"});
    EXPECT_EQ(session.h(), withToken);
    // The fake checks the same headers on every request it gets (see the fixture's end).
    EXPECT_EQ(portal.count("get_genres"), 1);
}

TEST_F(MagPortalTest, TheRefererIsTheAddressAsEnteredWithOneSlash)
{
    // An address with a portal folder and a doubled trailing slash: the Referer keeps the folder
    // with one slash, while the first request still goes to the base's portal.php candidate.
    portal.setPortalAddress(portal.server().baseUrl().toString() + "/stalker_portal/c//");
    MagPortal entered(portal.portalAddress(), mac, HttpTransport::shared());
    // Before any token is taken, the last header is the Referer.
    EXPECT_EQ(entered.h().last().second, portal.server().baseUrl().toString().toUtf8() + "/stalker_portal/c/");
    EXPECT_TRUE(awaitTask(entered.call(genresQuery)).isArray());
    EXPECT_EQ(portal.server().requests().first().path, FakePortal::portalPath);
}

TEST_F(MagPortalTest, HandshakeTakesTheFirstCandidateThatGivesAToken)
{
    // Each row sets how the three candidates answer, in candidate order, and the endpoint expected
    // to be kept: the first that gives a token, even when a later one would also serve.
    const struct {
        const char *name;
        Answer portalPhp, stalker, server;
        QByteArray endpointPath;
    } cases[] = {
        {"first serves", Answer::serving, Answer::serving, Answer::serving, FakePortal::portalPath},
        {"first is a page", Answer::page, Answer::serving, Answer::missing, FakePortal::stalkerPath},
        {"first two give no token", Answer::noToken, Answer::missing, Answer::serving, FakePortal::serverPath},
    };
    for (const auto &c : cases) {
        FakePortal fake(mac);
        fake.setAnswer(FakePortal::portalPath, c.portalPhp);
        fake.setAnswer(FakePortal::stalkerPath, c.stalker);
        fake.setAnswer(FakePortal::serverPath, c.server);
        MagPortal portalSession(fake.portalAddress(), mac, HttpTransport::shared());
        // A second call shows the stored endpoint and token are reused without another handshake.
        awaitTask(portalSession.call(genresQuery));
        awaitTask(portalSession.call(genresQuery));

        const QString endpoint = fake.server().baseUrl().toString() + QString::fromLatin1(c.endpointPath);
        EXPECT_EQ(portalSession.endpoint(), endpoint) << c.name;
        // After the handshake every request goes to the endpoint only.
        const QList<RecordedRequest> requests = fake.server().requests();
        // Only the last three requests are checked against the endpoint, since earlier ones may
        // have gone to candidates that failed; ASSERT_GE stops the loop from running on a negative
        // index.
        const qsizetype handshakeAt = requests.size() - 3;
        ASSERT_GE(handshakeAt, 0) << c.name;
        for (qsizetype i = handshakeAt; i < requests.size(); ++i)
            EXPECT_EQ(requests[i].path, c.endpointPath) << c.name;
        // The fake counts a handshake only when it reaches a serving candidate, so failed
        // candidates do not add to it.
        EXPECT_EQ(fake.count("handshake"), 1) << c.name;
        EXPECT_TRUE(fake.faults().isEmpty()) << c.name;
    }
}

TEST_F(MagPortalTest, HandshakeFailureNamesTheLastFailureOrNoAnswer)
{
    // noAnswerText marks the case whose failure must be exactly the no-answer message; HTML pages
    // and missing paths must produce some other text.
    const struct {
        const char *name;
        Answer answer;
        bool noAnswerText;
    } cases[] = {
        {"every candidate answers without a token", Answer::noToken, true},
        {"every candidate answers an HTML page", Answer::page, false},
        {"every candidate is missing", Answer::missing, false},
    };
    for (const auto &c : cases) {
        FakePortal fake(mac);
        for (const QByteArray &path : {FakePortal::portalPath, FakePortal::stalkerPath, FakePortal::serverPath})
            fake.setAnswer(path, c.answer);
        MagPortal portalSession(fake.portalAddress(), mac, HttpTransport::shared());
        const std::string failure = failureOf(portalSession.call(genresQuery));

        if (c.noAnswerText)
            EXPECT_EQ(failure, "Portal yanıt vermedi") << c.name;
        else
            EXPECT_THAT(failure, Not(HasSubstr("Portal yanıt vermedi"))) << c.name;
        // Failure texts are shown and may be logged: no address, no MAC.
        EXPECT_THAT(failure, Not(HasSubstr("127.0.0.1"))) << c.name;
        EXPECT_THAT(failure, Not(HasSubstr("00:1A"))) << c.name;
        EXPECT_THAT(failure, Not(HasSubstr("00%3A1A"))) << c.name;
        // One request per candidate: none is retried within the round.
        EXPECT_EQ(fake.server().requests().size(), 3) << c.name;
        // Both stay empty, so the next call starts the handshake over.
        EXPECT_FALSE(portalSession.endpoint()) << c.name;
        EXPECT_FALSE(portalSession.token()) << c.name;
    }
}

TEST_F(MagPortalTest, AFailedHandshakeIsTriedAgainByTheNextRequest)
{
    for (const QByteArray &path : {FakePortal::portalPath, FakePortal::stalkerPath, FakePortal::serverPath})
        portal.setAnswer(path, Answer::noToken);
    EXPECT_EQ(failureOf(session.call(genresQuery)), "Portal yanıt vermedi");

    // Only the last candidate is made to serve; the next call walks the candidates again instead
    // of remembering the earlier failure.
    portal.setAnswer(FakePortal::serverPath, Answer::serving);
    EXPECT_TRUE(genres().isArray());
    EXPECT_EQ(portal.count("handshake"), 1); // the first round never reached the working API
}

TEST_F(MagPortalTest, StalledRequestsEndAtTheirDeadlines)
{
    // FakeClock drives the request deadlines, so advancing it by hand fires timeouts without real
    // waiting.
    FakeClock clock;
    ScriptedReply stall;
    stall.stall = true;

    // A handshake that hangs for 20 s counts as a failure of that candidate.
    portal.setAnswer(FakePortal::stalkerPath, Answer::serving);
    // Only the portal.php handshake stalls; the stalker candidate was set to serve, so it takes
    // over once the stall times out.
    portal.server().enqueue("GET", FakePortal::portalPath, stall);
    RunningTask<ProviderValue> first(session.call(genresQuery));
    ASSERT_TRUE(waitFor([&] { return portal.server().requests().size() == 1; }, eventBoundMs));
    // 19999 ms is 1 ms short of the 20 s handshake deadline; draining the event queue lets any due
    // timer run, so an early timeout would show up here.
    clock.advance(19999);
    drainEventQueue();
    EXPECT_EQ(transport.sentCount(), 1); // the next candidate is not asked yet
    // The last millisecond ends the stalled candidate, and the stalker candidate answers the call.
    clock.advance(1);
    EXPECT_TRUE(first.result().isArray());
    EXPECT_EQ(session.endpoint(), portal.server().baseUrl().toString() + FakePortal::stalkerPath);

    // An API request has one attempt of 30 s.
    portal.server().enqueue("GET", FakePortal::stalkerPath, stall);
    // The count once the stalled API request has gone out; it must not grow after the 30 s
    // timeout, which shows the request is not retried.
    const int sent = transport.sentCount() + 1;
    RunningTask<ProviderValue> second(session.call(genresQuery));
    ASSERT_TRUE(waitFor([&] { return portal.server().requests().size() == sent; }, eventBoundMs));
    // As with the handshake, 1 ms short of the deadline leaves the call pending.
    clock.advance(29999);
    drainEventQueue();
    EXPECT_FALSE(second.finished());
    clock.advance(1);
    EXPECT_THROW(second.result(), HttpTimeout);
    EXPECT_EQ(transport.sentCount(), sent); // no second attempt
}

TEST_F(MagPortalTest, ARefusedTokenLeadsToOneNewHandshakeAndOneRepeat)
{
    // Both ways the fake can refuse a token, a 401 status and an authorization-failed answer, must
    // lead to the same recovery.
    for (const auto how : {FakePortal::Refusal::status401, FakePortal::Refusal::authorizationFailed}) {
        FakePortal fake(mac);
        fake.setGenres(QJsonArray{QJsonObject{{"id", "1"}, {"title", "Haber"}}});
        MagPortal portalSession(fake.portalAddress(), mac, HttpTransport::shared());
        awaitTask(portalSession.call(genresQuery));

        fake.revokeToken(how);
        const ProviderValue answer = awaitTask(portalSession.call(genresQuery));

        EXPECT_EQ(answer.size(), 1);
        EXPECT_EQ(fake.count("handshake"), 2);
        EXPECT_EQ(fake.count("get_genres"), 3); // first call, refused call, its one repeat
        // The first token was tok-1 (see the header test), so tok-2 shows the stored token was
        // replaced.
        EXPECT_EQ(portalSession.token(), "tok-2");
        // The new handshake asks the stored endpoint only.
        EXPECT_EQ(fake.server().requestsTo(FakePortal::stalkerPath).size(), 0);
        EXPECT_TRUE(fake.faults().isEmpty());
    }
}

TEST_F(MagPortalTest, ASecondRefusalFails)
{
    genres();
    // Every token is now refused, including the one from the new handshake, so the single repeat
    // is refused as well and the call fails with the status text.
    portal.refuseEveryToken(FakePortal::Refusal::status401);
    EXPECT_EQ(failureOf(session.call(genresQuery)), "HTTP 401");
    EXPECT_EQ(portal.count("handshake"), 2);
    // The first call, the refused call and its one repeat: there is no second repeat.
    EXPECT_EQ(portal.count("get_genres"), 3);
}

TEST_F(MagPortalTest, OverlappingRefusedCallsShareOneNewHandshake)
{
    genres();
    portal.revokeToken(FakePortal::Refusal::status401);
    // Both calls start before either finishes, so both meet the revoked token.
    RunningTask<ProviderValue> first(session.call(genresQuery));
    RunningTask<ProviderValue> second(session.call(genresQuery));
    EXPECT_TRUE(first.result().isArray());
    EXPECT_TRUE(second.result().isArray());
    // Two handshakes in all, one at the start and one shared by both refused calls, each followed
    // by one profile request.
    EXPECT_EQ(portal.count("handshake"), 2);
    EXPECT_EQ(portal.count("get_profile"), 2);
}

TEST_F(MagPortalTest, ALateRefusalKeepsTheFreshToken)
{
    genres();
    portal.revokeToken(FakePortal::Refusal::status401);
    // The slow call is refused only after the quick one has brought a new token.
    ScriptedReply lateRefusal = ScriptedReply::text("Unauthorized", 401);
    // The server holds this reply until releaseHeld, so the refusal reaches the slow call only
    // after the quick call has brought tok-2.
    lateRefusal.holdAfter = 0;
    portal.server().enqueue("GET", FakePortal::portalPath, lateRefusal);
    RunningTask<ProviderValue> slow(session.call(genresQuery));
    ASSERT_TRUE(waitFor([&] { return portal.server().heldCount() == 1; }, eventBoundMs));
    // The quick call meets the revoked token, runs the new handshake and succeeds.
    EXPECT_TRUE(awaitTask(session.call(genresQuery)).isArray());
    EXPECT_EQ(session.token(), "tok-2");
    portal.server().releaseHeld();

    // The late refusal concerns the old token, so the slow call repeats with tok-2 and no third
    // handshake is made.
    EXPECT_TRUE(slow.result().isArray());
    EXPECT_EQ(portal.count("handshake"), 2);
    EXPECT_EQ(session.token(), "tok-2");
}

TEST_F(MagPortalTest, AFailedProfileRequestLeavesNoSession)
{
    // The handshake itself succeeds, but the profile request after it fails.
    portal.failNextProfile();
    EXPECT_THAT(failureOf(session.call(genresQuery)), Not(HasSubstr("Portal yanıt vermedi")));
    // A handshake whose profile request failed leaves neither endpoint nor token behind.
    EXPECT_FALSE(session.endpoint());
    EXPECT_FALSE(session.token());
    EXPECT_EQ(portal.count("get_genres"), 0);

    // The next request starts over with the candidates.
    EXPECT_TRUE(genres().isArray());
    // The failed round's handshake and the new one.
    EXPECT_EQ(portal.count("handshake"), 2);
    EXPECT_EQ(session.endpoint(), portal.server().baseUrl().toString() + FakePortal::portalPath);
}

TEST_F(MagPortalTest, ControlCharactersNeverReachAHeader)
{
    // A token with a line break is a failure of its candidate; it is never sent.
    portal.server().enqueue("GET", FakePortal::portalPath,
                            ScriptedReply::json(R"({"js":{"token":"abc\r\nX-Injected: 1"}})"));
    // A token holding CR/LF makes its candidate fail, so the call fails with that candidate's
    // error instead of the no-answer text.
    EXPECT_THAT(failureOf(session.call(genresQuery)), Not(HasSubstr("Portal yanıt vermedi")));
    // The profile request, which would carry the token, is never made.
    EXPECT_EQ(portal.count("get_profile"), 0);
    EXPECT_FALSE(session.token());
    for (const RecordedRequest &request : portal.server().requests())
        EXPECT_FALSE(request.hasHeader("X-Injected"));

    // A portal address with a control character is refused before any request.
    for (const QString &tail : {QString("\r\nX-Injected: 1"), QString("\t"), QString(QChar(0x85))}) {
        FakePortal fake(mac);
        MagPortal broken(fake.portalAddress() + tail, mac, HttpTransport::shared());
        // h() throws for such an address, and call() fails with the text below before any request
        // leaves.
        EXPECT_THROW(broken.h(), CatalogError);
        EXPECT_EQ(failureOf(broken.call(genresQuery)), "portal address holds a control character");
        EXPECT_TRUE(fake.server().requests().isEmpty());
    }
}

TEST_F(MagPortalTest, QueryValuesArePercentEncodedInOrder)
{
    // A link command holding spaces, a URL and the characters ?, & and =, plus an empty series
    // value.
    awaitTask(session.call({{"type", "itv"},
                            {"action", "create_link"},
                            {"cmd", "ffmpeg http://localhost/ch/5_?a=1&b=2"},
                            {"series", ""},
                            {"forced_storage", "0"},
                            {"disable_ad", "0"},
                            {"download", "0"}}));
    const RecordedRequest request = portal.server().requests().last();
    // Parameters keep their given order, reserved characters are percent-encoded (space %20, ":"
    // %3A, "/" %2F, "?" %3F, "=" %3D, "&" %26), an empty value stays as "series=" and
    // JsHttpRequest=1-xml is appended last.
    EXPECT_EQ(request.rawQuery,
              "type=itv&action=create_link&cmd=ffmpeg%20http%3A%2F%2Flocalhost%2Fch%2F5_%3Fa%3D1%26b%3D2"
              "&series=&forced_storage=0&disable_ad=0&download=0&JsHttpRequest=1-xml");
}

TEST_F(MagPortalTest, ARedirectElsewhereGetsNoneOfTheBoxCredentials)
{
    genres(); // the session holds its token now
    const auto movedTo = [](const QByteArray &location) {
        ScriptedReply moved = ScriptedReply::text("", 302);
        moved.headers.append({"Location", location});
        return moved;
    };
    // Within the portal's origin the box goes on as itself (the portal checks every header).
    portal.server().enqueue("GET", FakePortal::portalPath,
                            movedTo(FakePortal::portalPath + "?type=itv&action=get_genres&JsHttpRequest=1-xml"));
    EXPECT_TRUE(genres().isArray());
    // The redirected request reaches the fake as a second get_genres.
    EXPECT_EQ(portal.count("get_genres"), 2);

    FakeHttpServer elsewhere; // another port: another origin
    elsewhere.route("GET", FakePortal::portalPath,
                    [](const RecordedRequest &) { return ScriptedReply::json(R"({"js":[]})"); });
    portal.server().enqueue("GET", FakePortal::portalPath,
                            movedTo(elsewhere.baseUrl().toString().toUtf8() + FakePortal::portalPath));
    EXPECT_TRUE(genres().isArray());
    ASSERT_EQ(elsewhere.requests().size(), 1);
    const RecordedRequest away = elsewhere.requests().first();
    // The model header still goes across to the other origin, unlike the credentials checked
    // below.
    EXPECT_EQ(away.header("X-User-Agent"), "Model: MAG250; Link: WiFi");
    for (const char *credential : {"Cookie", "Authorization", "Referer"})
        EXPECT_FALSE(away.hasHeader(credential)) << credential;
}

TEST_F(MagPortalTest, ASessionDroppedMidRequestFailsItsCallers)
{
    // Destroying the session while its call is still running must fail the pending call with
    // CatalogError instead of leaving it waiting.
    auto dropped = std::make_unique<MagPortal>(portal.portalAddress(), mac, HttpTransport::shared());
    RunningTask<ProviderValue> pending(dropped->call(genresQuery));
    dropped.reset();
    EXPECT_THROW(pending.result(), CatalogError);
}

} // namespace
