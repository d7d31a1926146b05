/*
 * Checks what each service call returns against the fake service: sessions from sign-in,
 * registration and refresh, profiles and their data, content lookups, lines, fire-and-forget
 * reports, and the release and maintenance probes. The ServiceTest fixture provides the client,
 * the fake, an account and its tokens; enter selects a profile that has no PIN and returns its
 * profile token. A queued scripted reply answers one matching request instead of the fake's normal
 * logic, so the same call can also be checked against odd replies.
 */
#include "service_fixture.h"

#include <QJsonArray>

using namespace zelto;
using namespace zelto::testing;

namespace {

class Results : public ServiceTest
{
protected:
    // A profile of the account, entered: its token.
    QString enter(qint64 profile) { return awaitTask(api.selectProfile(tokens.user, profile, std::nullopt)); }
};

TEST_F(Results, SignInGivesTheSessionWithLinesAndTokens)
{
    // Added before sign-in, so the line comes back in the session's subscriptions.
    fake.addLine(account, QJsonObject{{"id", 17},
                                      {"label", "Gold"},
                                      {"status", "active"},
                                      {"screens", 2},
                                      {"xtream", QJsonObject{{"server", "http://p/"}, {"username", "u"}}}});
    const Session session = awaitTask(api.login("ayse@example.com", "secret"));
    EXPECT_EQ(session.user, (UserInfo{account, "ayse", "ayse@example.com"}));
    ASSERT_EQ(session.subscriptions.size(), 1);
    EXPECT_EQ(session.subscriptions[0].screens, 2);
    // Status active is what makes active() true.
    EXPECT_TRUE(session.subscriptions[0].active());
    EXPECT_FALSE(session.userToken.isEmpty());
    ASSERT_TRUE(session.refreshToken);
    // The refresh token is one the fake accepts, not just any non-empty string.
    EXPECT_TRUE(fake.refreshTokenValid(*session.refreshToken));

    // A wrong password gives 401, and the service's message is passed through unchanged.
    const ApiException wrong = apiFailure(api.login("ayse", "wrong"));
    EXPECT_EQ(wrong.status, 401);
    EXPECT_EQ(wrong.message, "Kullanıcı adı veya şifre hatalı");
}

TEST_F(Results, SignInWithAOneTimeCode)
{
    fake.requireCode(account, true);
    // With a code required, the first try fails as otp_required, a wrong code fails as
    // otp_invalid, and the code the fake issued signs in.
    const ApiException asked = apiFailure(api.login("ayse", "secret"));
    EXPECT_EQ(asked.error, "otp_required");
    EXPECT_EQ(apiFailure(api.login("ayse", "secret", "000000")).error, "otp_invalid");
    EXPECT_EQ(awaitTask(api.login("ayse", "secret", fake.pendingCode(account))).user.id, account);
}

TEST_F(Results, SignInReplyWithoutRefreshTokenKeepsNone)
{
    // A minimal success reply: the missing refresh token, lines and user token become empty values
    // rather than errors.
    fake.enqueue("POST", "/auth/login", ScriptedReply::json(R"({"ok":true,"user":{"id":1}})"));
    const Session session = awaitTask(api.login("ayse", "secret"));
    EXPECT_FALSE(session.refreshToken);
    EXPECT_TRUE(session.subscriptions.isEmpty());
    EXPECT_EQ(session.userToken, "");
}

TEST_F(Results, RegistrationGivesTheSessionAndTheVerificationFlag)
{
    fake.setVerifyEmail(true);
    const QJsonObject fields{{"username", "mehmet"}, {"email", "m@example.com"}, {"password", "pw"}, {"terms", true}};
    const RegisterResult result = awaitTask(api.registerAccount(fields));
    EXPECT_EQ(result.session.user.username, "mehmet");
    EXPECT_TRUE(result.verifyEmail);
    EXPECT_TRUE(result.session.refreshToken);
    // Registering the same fields a second time is refused as taken.
    EXPECT_EQ(apiFailure(api.registerAccount(fields)).error, "taken");
}

TEST_F(Results, RefreshRotatesTheRefreshToken)
{
    const Session renewed = awaitTask(api.refresh(tokens.refresh));
    ASSERT_TRUE(renewed.refreshToken);
    // Refresh hands out a new refresh token. The old one is refused with 401 afterwards, while the
    // new user token works.
    EXPECT_NE(*renewed.refreshToken, tokens.refresh);
    EXPECT_EQ(apiFailure(api.refresh(tokens.refresh)).status, 401);
    EXPECT_NO_THROW(awaitTask(api.profiles(renewed.userToken)));
}

TEST_F(Results, RefreshWithoutANewTokenKeepsTheOneSent)
{
    // With rotation off the reply carries no new refresh token, so the session keeps the one that
    // was sent; the user token still changes.
    fake.setRotateRefreshTokens(false);
    const Session renewed = awaitTask(api.refresh(tokens.refresh));
    EXPECT_EQ(renewed.refreshToken, tokens.refresh);
    EXPECT_NE(renewed.userToken, tokens.user);
}

TEST_F(Results, AnExpiredUserTokenIsRefusedWith401)
{
    fake.expireUserTokens();
    EXPECT_EQ(apiFailure(api.profiles(tokens.user)).status, 401);
}

TEST_F(Results, ProfilesWithPinsAndTheirChoices)
{
    const qint64 mine = fake.addProfile(account, QJsonObject{{"name", "Ayşe"}, {"color", "#e50914"}});
    // The third argument gives this profile a PIN, so it shows as locked in the list.
    const qint64 locked = fake.addProfile(account, QJsonObject{{"name", "Baba"}}, "0420");
    const ProfileList list = awaitTask(api.profiles(tokens.user));
    ASSERT_EQ(list.profiles.size(), 2);
    EXPECT_EQ(list.profiles[0].color, "#e50914");
    EXPECT_TRUE(list.profiles[1].locked);
    EXPECT_EQ(list.max, 3);
    EXPECT_EQ(list.avatars.size(), 2);

    EXPECT_FALSE(enter(mine).isEmpty());
    // A locked profile refuses a wrong PIN with error pin and gives a token for the right one.
    EXPECT_EQ(apiFailure(api.selectProfile(tokens.user, locked, QString("1111"))).error, "pin");
    EXPECT_FALSE(awaitTask(api.selectProfile(tokens.user, locked, QString("0420"))).isEmpty());
}

TEST_F(Results, SavingAndDeletingProfiles)
{
    const QJsonObject created{{"name", "Çocuk"}, {"avatar", "p2"}, {"kids", true}, {"pin", "1234"}};
    const Profile saved = awaitTask(api.saveProfile(tokens.user, created));
    EXPECT_EQ(saved.name, "Çocuk");
    EXPECT_EQ(saved.avatarKey, "p2");
    EXPECT_TRUE(saved.kids);
    // Saved with a pin, the profile comes back locked.
    EXPECT_TRUE(saved.locked);

    // Including the id makes this save an update of that profile.
    const QJsonObject renamed{{"id", saved.id}, {"name", "Küçük"}};
    EXPECT_EQ(awaitTask(api.saveProfile(tokens.user, renamed)).name, "Küçük");
    // Deleting a profile that has a PIN requires that PIN; without it the call fails with error
    // pin.
    EXPECT_EQ(apiFailure(api.deleteProfile(tokens.user, saved.id, std::nullopt)).error, "pin");
    awaitTask(api.deleteProfile(tokens.user, saved.id, QString("1234")));
    EXPECT_TRUE(awaitTask(api.profiles(tokens.user)).profiles.isEmpty());

    // A save reply without a profile record fails to decode.
    fake.enqueue("POST", "/profiles", ScriptedReply::json(R"({"ok":true})"));
    EXPECT_THROW(awaitTask(api.saveProfile(tokens.user, renamed)), DecodeError);
}

TEST_F(Results, ProfileDataGoesBackAndForth)
{
    const qint64 profile = fake.addProfile(account, QJsonObject{{"name", "Ayşe"}});
    // The keys carry the line id 17, the same id the profileData call below asks for.
    fake.setProfileData(profile, QJsonObject{{"pp_fav_17_live", QJsonArray{1}}, {"pp_seen_17", QJsonArray{"9"}}});
    const QString profileToken = enter(profile);

    // A change with a value writes its key and a null value removes it, so afterwards only the
    // kept favourite and the new position remain.
    const DataChanges changes{{"pp_pos_17", QJsonObject{{"movie:3", QJsonObject{{"t", 60}}}}},
                              {"pp_seen_17", QJsonValue::Null}};
    awaitTask(api.saveProfileData(tokens.user, profileToken, changes));
    ASSERT_EQ(fake.dataWrites().size(), 1);
    EXPECT_EQ(fake.dataWrites()[0].profileId, profile);

    const QJsonObject data = awaitTask(api.profileData(tokens.user, profileToken, 17));
    // QJsonObject returns its keys sorted, so this order does not depend on the order of writes.
    EXPECT_EQ(data.keys(), QStringList({"pp_fav_17_live", "pp_pos_17"}));

    // A data field that is not an object decodes as empty rather than as an error.
    fake.enqueue("GET", "/profiles/data", ScriptedReply::json(R"({"ok":true,"data":[1]})"));
    EXPECT_TRUE(awaitTask(api.profileData(tokens.user, profileToken, 17)).isEmpty());

    fake.revokeProfileTokens();
    // Once profile tokens are revoked, the same call fails as profile_required.
    EXPECT_EQ(apiFailure(api.profileData(tokens.user, profileToken, 17)).error, "profile_required");
}

TEST_F(Results, FeaturedContentAndTheAdultList)
{
    const qint64 profile = fake.addProfile(account, QJsonObject{{"name", "Ayşe"}});
    const QString profileToken = enter(profile);
    // hero holds one item; adult's on and v fields are read as adultOn and adultV.
    fake.setWebExtra(QJsonObject{{"hero", QJsonArray{QJsonObject{{"k", "movie"}, {"id", 3}, {"n", "Film"}}}},
                                 {"adult", QJsonObject{{"on", true}, {"v", "7"}}}});
    const WebExtra extra = awaitTask(api.webtvExtra(tokens.user, profileToken));
    EXPECT_EQ(extra.hero.size(), 1);
    EXPECT_TRUE(extra.adultOn);
    EXPECT_EQ(extra.adultV, "7");

    // Titles come back prefixed by list, m: for the first and s: for the second, and numbers
    // become text, so 12 becomes m:12.
    fake.setAdultList("7", QJsonArray{"film a", 12}, QJsonArray{"dizi b"});
    const AdultList adult = awaitTask(api.webtvAdult(tokens.user));
    EXPECT_EQ(adult.version, "7");
    EXPECT_EQ(adult.titles, (QSet<QString>{"m:film a", "m:12", "s:dizi b"}));
}

TEST_F(Results, ClipOnlyWhenReadyWithAWebAddress)
{
    // A clip is returned only for state ready with an https address. Every other reply, including
    // refusals and broken pages, gives no clip rather than an error.
    const struct {
        const char *name;
        ScriptedReply reply;
        std::optional<QString> clip;
    } cases[] = {
        {"ready", ScriptedReply::json(R"({"ok":true,"state":"ready","url":"https://c/1.mp4"})"),
         QString("https://c/1.mp4")},
        {"ready without a web address", ScriptedReply::json(R"({"ok":true,"state":"ready","url":"ftp://c/1.mp4"})"),
         std::nullopt},
        {"still being made", ScriptedReply::json(R"({"ok":true,"state":"pending","url":"https://c/1.mp4"})"),
         std::nullopt},
        {"refused", ScriptedReply::json(R"({"ok":false,"error":"x"})", 403), std::nullopt},
        {"broken", ScriptedReply::text("<html>", 502), std::nullopt},
    };
    for (const auto &c : cases) {
        fake.enqueue("GET", "/webtv/clip", c.reply);
        EXPECT_EQ(awaitTask(api.clip(tokens.user, 3, "Film", false)), c.clip) << c.name;
    }
    // The final argument true matches the clip the fake holds under s.
    fake.setClip("s", 8, "ready", "https://c/8.mp4");
    EXPECT_EQ(awaitTask(api.clip(tokens.user, 8, "Dizi", true)), "https://c/8.mp4");
}

TEST_F(Results, SearchFindsWhatTheViewerTyped)
{
    fake.addSearchItem(QJsonObject{{"kind", "series"}, {"id", 5}, {"name", "Aşk & Gurur #2"}, {"rating", 8.1}});
    fake.addSearchItem(QJsonObject{{"id", 6}, {"name", "Başka"}});
    // The query keeps & and # and matches inside the name regardless of case; the second item does
    // not match.
    const QList<SearchHit> hits = awaitTask(api.search(tokens.user, "& gurur #2"));
    // The rating number comes back as the text 8.1, and the missing field as an empty string.
    EXPECT_EQ(hits, (QList<SearchHit>{{"series", 5, "Aşk & Gurur #2", "", "8.1"}}));
}

TEST_F(Results, LinesComeBackAsTheAccountsList)
{
    const QJsonObject fields{{"kind", "m3u"}, {"label", ""}, {"server", "http://p/list.m3u"}, {"epg", "http://p/e"}};
    const QList<Subscription> added = awaitTask(api.lineAdd(tokens.user, fields));
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0].m3uUrl, "http://p/list.m3u");
    EXPECT_TRUE(added[0].active());

    const QJsonObject edit{{"kind", "m3u"}, {"label", "Ev"}, {"server", "http://p/new.m3u"}};
    // Update and delete both return the account's whole list: after the edit the first line has
    // the new label, and after the delete the list is empty.
    EXPECT_EQ(awaitTask(api.lineUpdate(tokens.user, added[0].id, edit))[0].label, "Ev");
    EXPECT_TRUE(awaitTask(api.lineDelete(tokens.user, added[0].id)).isEmpty());

    // After these 20 lines, the next add is refused as limit with status 422.
    for (int i = 0; i < 20; ++i)
        awaitTask(api.lineAdd(tokens.user, fields));
    const ApiException limit = apiFailure(api.lineAdd(tokens.user, fields));
    EXPECT_EQ(limit.error, "limit");
    EXPECT_EQ(limit.status, 422);
}

TEST_F(Results, ReportsNeverFail)
{
    // Each report endpoint is scripted to fail with 500, yet the calls below still complete
    // without throwing.
    for (const char *endpoint : {"/webtv/watched", "/lines/status", "/vod/heat"})
        fake.enqueue("POST", endpoint, ScriptedReply::json(R"({"ok":false,"error":"x"})", 500));
    awaitTask(api.watched(tokens.user, "movie", "Film", "", 3));
    awaitTask(api.lineStatus(tokens.user, 21, QJsonObject{{"status", "Expired"}}));
    awaitTask(api.vodHeatAdd(tokens.user, QJsonObject{{"kind", "m"}}));

    awaitTask(api.watched("", "live", "TRT 1", "", 1));
    awaitTask(api.lineStatus(tokens.user, 21, QJsonObject{{"status", "Active"}}));
    EXPECT_EQ(fake.watchedReports().size(), 1);
    ASSERT_EQ(fake.lineStatusReports().size(), 1);
    EXPECT_EQ(fake.lineStatusReports()[0].first, 21);

    // Nothing listens on port 1 of localhost, so these reports fail in transport and still do not
    // throw.
    ZeltoApi unreachable{ServiceConfig("http://127.0.0.1:1/api/v1", FakeService::accessToken)};
    awaitTask(unreachable.watched("", "live", "TRT 1", "", 1));
    awaitTask(unreachable.vodHeatAdd("", {}));
    awaitTask(unreachable.lineStatus("", 1, {}));
}

TEST_F(Results, ReleaseAndMaintenanceProbe)
{
    // With no release set, the probe gives nullopt.
    EXPECT_EQ(awaitTask(api.appRelease()), std::nullopt);
    fake.setRelease(QJsonObject{{"version", "1.3.0"}, {"build", 22}, {"sha256", "AB12"}, {"force", true}});
    const std::optional<AppRelease> release = awaitTask(api.appRelease());
    ASSERT_TRUE(release);
    EXPECT_EQ(release->build, 22);
    // The hash comes back in lower case.
    EXPECT_EQ(release->sha256, "ab12");

    // The probe is true only while the service reports maintenance. A 500 reply counts as not in
    // maintenance, while an unreachable service counts as still in maintenance.
    EXPECT_FALSE(awaitTask(api.stillMaintenance()));
    fake.setMaintenance(true, "Bakım", "Birazdan");
    EXPECT_TRUE(awaitTask(api.stillMaintenance()));
    fake.enqueue("GET", "/app/version", ScriptedReply::text("oops", 500));
    EXPECT_FALSE(awaitTask(api.stillMaintenance()));
    ZeltoApi unreachable{ServiceConfig("http://127.0.0.1:1/api/v1", FakeService::accessToken)};
    EXPECT_TRUE(awaitTask(unreachable.stillMaintenance()));
}

TEST_F(Results, FailuresOfTheTransportPassThroughUnchanged)
{
    ZeltoApi unreachable{ServiceConfig("http://127.0.0.1:1/api/v1", FakeService::accessToken)};
    // Unlike reports and the probe, ordinary calls let the connection failure through as
    // HttpConnectionError.
    EXPECT_THROW(awaitTask(unreachable.login("ayse", "secret")), HttpConnectionError);
    EXPECT_THROW(awaitTask(unreachable.screen("", "", "claim", 1, "t")), HttpConnectionError);
}

TEST_F(Results, AccountDeletionNeedsThePassword)
{
    // A wrong password fails as error password. With the right one the account is removed and its
    // user token is then refused with 401.
    EXPECT_EQ(apiFailure(api.deleteAccount(tokens.user, "wrong")).error, "password");
    awaitTask(api.deleteAccount(tokens.user, "secret"));
    EXPECT_FALSE(fake.hasAccount(account));
    EXPECT_EQ(apiFailure(api.profiles(tokens.user)).status, 401);
}

TEST_F(Results, RealtimeConfigurationIsTheWholeReply)
{
    fake.setRealtime("ws://127.0.0.1:9/rt", "tok-1");
    // The reply object is returned whole, with ws and tok as the fake set them.
    const QJsonObject config = awaitTask(api.rtConfig(tokens.user));
    EXPECT_EQ(config.value("ws"), "ws://127.0.0.1:9/rt");
    EXPECT_EQ(config.value("tok"), "tok-1");
}

TEST_F(Results, HeatIsTheWholeReply)
{
    fake.setHeat("m", 42, QJsonObject{{"base", "https://t/42/"}, {"th", QJsonArray{1, 2}}});
    // The heat reply is returned whole, with base and th as the fake set them.
    const QJsonObject heat = awaitTask(api.vodHeat(tokens.user, "m", 42, "cdn.example"));
    EXPECT_EQ(heat.value("base"), "https://t/42/");
    EXPECT_EQ(heat.value("th").toArray().size(), 2);
}

} // namespace
