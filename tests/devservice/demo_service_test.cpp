/*
 * Talks to the demo service directly, through the client API and a raw web socket rather than an
 * application state. It covers sign-in by name or address, profile PINs, featured content, the
 * screen limit, realtime pushes of profile data and release offers. A Device here is only a socket
 * that sends an auth message once connected and keeps every JSON message it receives, so tests can
 * wait for a message type and read the latest one. failureOf runs a call expected to throw
 * ApiException and returns that exception.
 */
#include "common/event_bound.h"
#include "common/wait_for.h"
#include "demo_fixture.h"

#include "sources/catalog.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QWebSocket>

namespace zelto::testing {
namespace {

using demo::DemoService;

ApiException failureOf(QCoro::Task<QString> task)
{
    try {
        awaitTask(std::move(task));
    } catch (const ApiException &failure) {
        return failure;
    }
    // When the call succeeds, the test records a non-fatal failure and gets back a blank
    // exception, so the caller's comparison fails as well.
    ADD_FAILURE() << "the call did not fail";
    return ApiException({}, {}, 0);
}

// A device on the realtime socket, signed in with the given token.
class Device
{
public:
    Device(const QString &address, const QString &token)
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString &text) {
            // A message that is not a JSON object is kept as an empty object.
            messages.append(QJsonDocument::fromJson(text.toUtf8()).object());
        });
        // The auth message goes out only once the socket connects, with an empty subscription
        // list. The token is captured by value because the constructor's argument is gone by then.
        QObject::connect(&socket, &QWebSocket::connected, [this, token] {
            socket.sendTextMessage(QStringLiteral(R"({"auth":"%1","sub":[]})").arg(token));
        });
        socket.open(QUrl(address));
    }
    // True once any kept message has the type, including one that arrived before this call.
    bool waitForMessage(const QString &type)
    {
        return waitFor(
            [&] {
                return std::any_of(messages.begin(), messages.end(),
                                   [&](const QJsonObject &message) { return message.value("type") == type; });
            },
            eventBoundMs);
    }
    // The newest message, or an empty object when none has come.
    QJsonObject last() const { return messages.value(messages.size() - 1); }

    QWebSocket socket;
    QList<QJsonObject> messages;
};

using DemoServiceTest = DemoTest;

TEST_F(DemoServiceTest, SignsInTheDemoAccountByNameOrAddressWithItsThreeLines)
{
    // Both the login name and the email must sign in to the same account with its three lines.
    for (const QString &login : {credentials().login, credentials().email}) {
        const Session session = awaitTask(api.login(login, credentials().password));
        ASSERT_EQ(session.subscriptions.size(), 3) << login.toStdString();
        QStringList kinds;
        for (const Subscription &line : session.subscriptions) {
            EXPECT_TRUE(line.active()) << line.label.toStdString();
            kinds << line.ext;
        }
        // Line kinds in order: the panel line has an empty ext, followed by the M3U and MAG lines.
        EXPECT_EQ(kinds, (QStringList{"", "m3u", "mag"}));
        EXPECT_EQ(session.subscriptions[0].screens, DemoService::xtreamScreens);
        EXPECT_EQ(session.subscriptions[0].xtream.server, demo.panelAddress());
        EXPECT_FALSE(session.userToken.isEmpty());
        EXPECT_TRUE(session.refreshToken.has_value());
    }
    try {
        awaitTask(api.login(credentials().login, credentials().password + "x"));
        ADD_FAILURE() << "a wrong password signed in";
    } catch (const ApiException &failure) {
        EXPECT_EQ(failure.error, "invalid_credentials");
    }
    // A client with a different access token is refused with 401 and app_token even though the
    // credentials are right.
    ZeltoApi otherApp{ServiceConfig(demo.serviceBase(), FakeService::accessToken)};
    try {
        awaitTask(otherApp.login(credentials().login, credentials().password));
        ADD_FAILURE() << "another access token was let in";
    } catch (const ApiException &failure) {
        EXPECT_EQ(failure.status, 401);
        EXPECT_EQ(failure.error, "app_token");
    }
}

TEST_F(DemoServiceTest, TheLockedProfileWantsItsPinAndTheChildrensProfileNone)
{
    const ProfileList list = awaitTask(api.profiles(signIn().userToken));
    ASSERT_EQ(list.profiles.size(), 2);
    EXPECT_TRUE(list.profiles[0].locked);
    EXPECT_FALSE(list.profiles[0].kids);
    EXPECT_FALSE(list.profiles[1].locked);
    EXPECT_TRUE(list.profiles[1].kids);
    ASSERT_EQ(list.avatars.size(), 4);
    for (const auto &[key, url] : list.avatars)
        EXPECT_EQ(get(url).header("Content-Type"), "image/png") << key.toStdString();

    // Both a missing PIN and a wrong one fail with the error pin, while the right PIN, and no PIN
    // for the children's profile, each give a non-empty profile token.
    EXPECT_EQ(failureOf(api.selectProfile(signIn().userToken, demo.lockedProfileId(), std::nullopt)).error, "pin");
    EXPECT_EQ(failureOf(api.selectProfile(signIn().userToken, demo.lockedProfileId(), QStringLiteral("0000"))).error,
              "pin");
    EXPECT_FALSE(enter(demo.lockedProfileId(), credentials().pin).isEmpty());
    EXPECT_FALSE(enter(demo.kidsProfileId()).isEmpty());
}

TEST_F(DemoServiceTest, FeaturedContentNamesThePanelsTitlesAndChannels)
{
    const QString userToken = signIn().userToken;
    const WebExtra extra = awaitTask(api.webtvExtra(userToken, enter(demo.lockedProfileId(), credentials().pin)));
    Catalog panel({demo.panelAddress(), credentials().panelUsername, credentials().panelPassword});
    // Each panel movie and series becomes an id:name key, so a featured entry must match both its
    // id and its name.
    QSet<QString> titles;
    for (const Kind kind : {Kind::movie, Kind::series})
        for (const Item &item : awaitTask(panel.allOf(kind)))
            titles << QStringLiteral("%1:%2").arg(item.id).arg(item.name);
    ASSERT_EQ(extra.hero.size(), 5);
    for (const QJsonObject &entry : extra.hero) {
        // Each hero entry's id and n must form one of those keys, and its i address must answer
        // 200.
        EXPECT_TRUE(titles.contains(
            QStringLiteral("%1:%2").arg(entry.value("id").toInteger()).arg(entry.value("n").toString())))
            << entry.value("n").toString().toStdString();
        EXPECT_EQ(get(entry.value("i").toString()).status, 200);
    }
    QStringList channelKeys;
    for (const Item &channel : awaitTask(panel.allLive()))
        channelKeys << Catalog::chKey(channel.name);
    QStringList topKeys;
    for (const QStringList &group : extra.top)
        topKeys << group.value(0);
    EXPECT_EQ(topKeys, channelKeys);
    for (const QString &key : topKeys)
        EXPECT_EQ(get(extra.shots.value(key)).header("Content-Type"), "image/png") << key.toStdString();
    EXPECT_FALSE(extra.adultOn);

    // A clip request must return an address that answers 200, and a search for liman must find
    // exactly one title.
    const std::optional<QString> clip = awaitTask(api.clip(userToken, 101, QStringLiteral("Gece Treni"), false));
    ASSERT_TRUE(clip);
    EXPECT_EQ(get(*clip).status, 200);
    EXPECT_EQ(awaitTask(api.search(userToken, QStringLiteral("liman"))).size(), 1);
}

TEST_F(DemoServiceTest, AScreenBeyondTheLimitIsRefusedUntilAForcedClaimKicksTheOldest)
{
    const QString userToken = signIn().userToken;
    const QString profileToken = enter(demo.lockedProfileId(), credentials().pin);
    // The watcher signs in with the realtime token, so it receives the kick pushed to the account.
    Device watcher(demo.realtimeUrl(), credentials().realtimeToken);
    ASSERT_TRUE(waitForLog("[realtime] device 0 signed in"));
    // Sends a screen claim on the panel line for the given device token, forced or not.
    const auto claim = [&](const QString &device, bool force) {
        return api.screen(userToken, profileToken, "claim", DemoService::xtreamLineId, device, "Haber", force);
    };
    awaitTask(claim("a", false));
    awaitTask(claim("b", false));
    try {
        // With two screens held, a third unforced claim must throw ScreenBusy naming both.
        awaitTask(claim("c", false));
        ADD_FAILURE() << "a third screen was let in";
    } catch (const ScreenBusy &busy) {
        EXPECT_EQ(busy.screens, DemoService::xtreamScreens);
        EXPECT_EQ(busy.busy.size(), 2);
    }
    // Forcing the third claim kicks the oldest holder, so the kick pushed to the watcher must
    // carry token a.
    awaitTask(claim("c", true));
    ASSERT_TRUE(watcher.waitForMessage("screen_kick"));
    EXPECT_EQ(watcher.last().value("data").toObject().value("token"), "a");
}

TEST_F(DemoServiceTest, DataWrittenOnOneDeviceIsPushedToTheOthersAndReadBack)
{
    const QString userToken = signIn().userToken;
    const QString profileToken = enter(demo.lockedProfileId(), credentials().pin);
    const QJsonObject realtime = awaitTask(api.rtConfig(userToken));
    EXPECT_EQ(realtime.value("ws").toString(), demo.realtimeUrl());
    // A socket with a wrong token must be closed by the service and must never receive a message.
    Device stranger(realtime.value("ws").toString(), QStringLiteral("not-the-token"));
    QSignalSpy strangerClosed(&stranger.socket, &QWebSocket::disconnected);
    ASSERT_TRUE(strangerClosed.wait(eventBoundMs)) << "a socket with a wrong token stays open";
    Device other(realtime.value("ws").toString(), realtime.value("tok").toString());
    ASSERT_TRUE(waitForLog("[realtime] device 1 signed in"));

    // Saving a key on the profile pushes a pdata message naming the profile's id to the other
    // device, and the same object reads back for the panel line.
    awaitTask(api.saveProfileData(userToken, profileToken, {{"pp_outro_201", 60}}));
    ASSERT_TRUE(other.waitForMessage("pdata"));
    EXPECT_EQ(other.last().value("data").toObject().value("p").toInteger(), demo.lockedProfileId());
    EXPECT_TRUE(stranger.messages.isEmpty());
    EXPECT_EQ(awaitTask(api.profileData(userToken, profileToken, DemoService::xtreamLineId)),
              (QJsonObject{{"pp_outro_201", 60}}));
}

TEST_F(DemoServiceTest, OffersANewerReleaseOnlyWhenAsked)
{
    // The default demo options offer no release, so appRelease returns nothing.
    EXPECT_FALSE(awaitTask(api.appRelease()));

    // A second service offers a forced 9.9.9 release, and its client must see that version with
    // the force flag set.
    DemoService offering(demoOptions(QStringLiteral("9.9.9"), true), demo::DemoCredentials::generate());
    ASSERT_TRUE(offering.start()) << offering.problem().toStdString();
    ZeltoApi client{ServiceConfig(offering.serviceBase(), offering.credentials().accessToken)};
    const std::optional<AppRelease> release = awaitTask(client.appRelease());
    ASSERT_TRUE(release);
    EXPECT_EQ(release->version, "9.9.9");
    EXPECT_TRUE(release->force);
    // The installer is fetched and must match the advertised size and SHA-256 digest, compared in
    // hex.
    const HttpResponse installer = get(release->url);
    ASSERT_EQ(installer.status, 200);
    EXPECT_EQ(installer.body.size(), release->size);
    EXPECT_EQ(QCryptographicHash::hash(installer.body, QCryptographicHash::Sha256).toHex(), release->sha256);
}

} // namespace
} // namespace zelto::testing
