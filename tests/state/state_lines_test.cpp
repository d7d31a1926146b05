/*
 * Tests how the state adds, edits, removes, checks and caches lines. Device (guest) lines have
 * negative ids and are kept in the secure store. Account lines go through the fake service. The
 * tests use fake panels and playlist servers whose replies can be held, together with the held
 * secure store, so that an answer arrives after a change it races with. They then inspect the
 * state's lines, the stored local lines, the requests the service counted and the files of the
 * catalogue cache.
 */
#include "state_fixture.h"

#include "fakes/panel/fake_panel.h"
#include "fakes/playlists/fake_playlist_server.h"
#include "settings/translations.h"
#include "sources/cache/catalog_cache_file.h"
#include "support/completion_signal.h"

#include <QDir>
#include <QJsonDocument>

namespace zelto::testing {
namespace {

const QString loopbackPanel = QStringLiteral("http://127.0.0.1:9");

class StateLinesTest : public StateTest
{
protected:
    static QJsonObject localLine(qint64 id, const QString &server, const QString &user, const QString &password = "pw")
    {
        return {{"id", id},
                {"label", QStringLiteral("Line %1").arg(id)},
                {"status", "active"},
                {"ext", "xtream"},
                {"xtream", QJsonObject{{"server", server}, {"username", user}, {"password", password}}}};
    }
    // The ids come in the order state->lines() lists them, so comparisons check both membership
    // and order.
    QList<qint64> lineIds() const
    {
        QList<qint64> ids;
        for (const Subscription &line : state->lines())
            ids.append(line.id);
        return ids;
    }
    // This searches the session's subscriptions, not lines(). An unknown id records a test failure
    // and returns a default Subscription so the test can go on.
    Subscription lineWithId(qint64 id) const
    {
        for (const Subscription &line : state->session()->subscriptions)
            if (line.id == id)
                return line;
        ADD_FAILURE() << "no line " << id;
        return {};
    }
    // An account line with no password, added straight to the fake service.
    qint64 addUserLine(const QString &server, const QString &user)
    {
        return service.addLine(account, {{"label", "Own"},
                                         {"status", "active"},
                                         {"ext", "xtream"},
                                         {"xtream", QJsonObject{{"server", server}, {"username", user}}}});
    }
    // An active line of the account on the panel, whose user is "u" with the password "p".
    qint64 addPanelLine(const FakePanel &panel)
    {
        return service.addLine(
            account, {{"label", "Own"},
                      {"status", "active"},
                      {"ext", "xtream"},
                      {"xtream", QJsonObject{{"server", panel.address()}, {"username", "u"}, {"password", "p"}}}});
    }
};

TEST_F(StateLinesTest, LineFormFieldsBecomeALine)
{
    AppState &app = start();
    // The first line becomes the current one; the others only join the list.
    awaitTask(app.addLine(xtreamFields(loopbackPanel)));
    // Adding a line with no sign-in puts the state in guest mode.
    ASSERT_TRUE(app.guest());
    ASSERT_EQ(app.subId(), -1);

    const struct {
        QJsonObject fields;
        QString label;
        QString server; // the panel, playlist or portal
        QString mac;
    } cases[] = {
        {xtreamFields("  panel.example.com:8080/player_api.php?username=a&password=b "), "Xtream · panel.example.com",
         "http://panel.example.com:8080", ""},
        {xtreamFields("https://panel.example.com//"), "Xtream · panel.example.com", "https://panel.example.com", ""},
        {xtreamFields("http://panel.example.com/get.php?type=m3u"), "Xtream · panel.example.com",
         "http://panel.example.com", ""},
        {xtreamFields("http://"), "Xtream · IPTV", "http:", ""},
        {{{"kind", "m3u"}, {"server", "list.example.com/tv.m3u"}, {"epg", " http://guide.example.com/x.xml "}},
         "M3U · list.example.com",
         "http://list.example.com/tv.m3u",
         ""},
        {{{"kind", "mag"}, {"server", "portal.example.com/c/"}, {"mac", " 00:1a:79:aa:bb:cc "}},
         "MAG · portal.example.com",
         "http://portal.example.com/c/",
         "00:1A:79:AA:BB:CC"},
        {{{"kind", "m3u"}, {"server", "http://list.example.com/a.m3u"}, {"label", "  Home  "}},
         "Home",
         "http://list.example.com/a.m3u",
         ""},
    };
    // Each case's line is read as the last one in lines(), so added lines append in order. Every
    // kind gets active status and one screen.
    for (const auto &c : cases) {
        awaitTask(app.addLine(c.fields));
        const Subscription line = app.lines().last();
        const QString kind = c.fields.value("kind").toString();
        // The address is read from the field its kind fills: m3uUrl for m3u, portal for mag, and
        // the xtream server otherwise.
        const QString server = kind == "m3u" ? line.m3uUrl : kind == "mag" ? line.portal : line.xtream.server;
        EXPECT_EQ(line.label, c.label) << c.fields.value("server").toString().toStdString();
        EXPECT_EQ(server, c.server);
        EXPECT_EQ(line.mac, c.mac);
        EXPECT_EQ(line.ext, kind);
        EXPECT_EQ(line.status, "active");
        EXPECT_EQ(line.screens, 1);
    }
    // Index 1 is the first case, whose user is xtreamFields' default. Index 5 is the m3u case with
    // the padded epg address, which comes back trimmed.
    EXPECT_EQ(app.lines().at(1).xtream.username, "u");
    EXPECT_EQ(app.lines().at(5).epgUrl, "http://guide.example.com/x.xml");
    // The line added before the loop plus seven cases make eight stored local lines, and -1 stays
    // current throughout.
    EXPECT_EQ(storedLocalLines().size(), 8);
    EXPECT_EQ(app.subId(), -1);
}

TEST_F(StateLinesTest, LocalIdsCountDownFromTheSmallest)
{
    AppState &app = start();
    for (int i = 0; i < 3; ++i)
        awaitTask(app.addLine(xtreamFields(loopbackPanel, QStringLiteral("u%1").arg(i))));
    EXPECT_EQ(lineIds(), (QList<qint64>{-1, -2, -3}));
    awaitTask(app.removeLine(lineWithId(-2)));
    // A new id is one below the smallest held. After -2 is removed, -3 is still the smallest, so
    // the next line gets -4 and the gap at -2 stays.
    awaitTask(app.addLine(xtreamFields(loopbackPanel, "u4")));
    EXPECT_EQ(lineIds(), (QList<qint64>{-1, -3, -4}));
    EXPECT_EQ(storedLocalLines().size(), 3);
    EXPECT_TRUE(app.hasLocalLines());
}

TEST_F(StateLinesTest, TwentyLinesIsTheLimitAndNothingIsSent)
{
    for (int i = 0; i < 20; ++i)
        addUserLine(loopbackPanel, QStringLiteral("u%1").arg(i));
    AppState &app = startSignedIn();
    ASSERT_EQ(app.lines().size(), 20);
    try {
        awaitTask(app.addLine(xtreamFields(loopbackPanel)));
        FAIL() << "a 21st line was added";
    } catch (const ApiException &failure) {
        EXPECT_EQ(failure.error, "limit");
        EXPECT_EQ(failure.status, 422);
        EXPECT_EQ(failure.message, L::t("lines_limit"));
    }
    // No POST to /lines reached the service, so the limit is enforced before anything is sent.
    EXPECT_EQ(requests("/lines"), 0);
}

TEST_F(StateLinesTest, TwentyDeviceLinesIsTheLimitToo)
{
    QJsonArray local;
    for (int i = 1; i <= 20; ++i)
        local.append(localLine(-i, loopbackPanel, QStringLiteral("u%1").arg(i)));
    storeLocalLines(local);
    AppState &app = start();
    // Device lines share the twenty-line limit, and the refused add leaves the stored list at
    // twenty.
    EXPECT_THROW(awaitTask(app.addLine(xtreamFields(loopbackPanel))), ApiException);
    EXPECT_EQ(storedLocalLines().size(), 20);
}

TEST_F(StateLinesTest, RemovingTheLastGuestLineLeavesGuestMode)
{
    AppState &app = start();
    // startWithLine enters guest mode with the new line and stores the guest flag in preferences.
    awaitTask(app.startWithLine(xtreamFields(loopbackPanel)));
    ASSERT_TRUE(app.guest());
    EXPECT_EQ(prefs->getBool("guest"), true);
    // Removing the only guest line leaves the state neither guest nor signed in, and clears the
    // stored flag.
    awaitTask(app.removeLine(lineWithId(-1)));
    EXPECT_FALSE(app.guest());
    EXPECT_FALSE(app.signedIn());
    EXPECT_EQ(prefs->getBool("guest"), false);
    EXPECT_FALSE(app.hasLocalLines());
}

TEST_F(StateLinesTest, LeavingGuestModeKeepsTheLocalLines)
{
    AppState &app = start();
    awaitTask(app.startWithLine(xtreamFields(loopbackPanel)));
    // Logging out of guest mode clears the flag but keeps the stored line, so resumeGuest()
    // returns to it with -1 current.
    awaitTask(app.logout());
    EXPECT_FALSE(app.signedIn());
    EXPECT_EQ(prefs->getBool("guest"), false);
    EXPECT_EQ(storedLocalLines().size(), 1);
    app.resumeGuest();
    EXPECT_TRUE(app.guest());
    EXPECT_EQ(app.subId(), -1);
}

TEST_F(StateLinesTest, GuestEditWithEmptyPasswordKeepsTheOldOne)
{
    AppState &app = start();
    awaitTask(app.startWithLine(xtreamFields(loopbackPanel, "u", "old")));
    const std::shared_ptr<Catalog> before = app.catalog();
    QJsonObject edit = xtreamFields("127.0.0.1:10", "u2", "");
    edit.insert("kind", "m3u"); // the kind of a line never changes
    awaitTask(app.updateLine(lineWithId(-1), edit));
    const Subscription edited = lineWithId(-1);
    EXPECT_EQ(edited.ext, "xtream");
    EXPECT_EQ(edited.xtream, (Xtream{"http://127.0.0.1:10", "u2", "old"}));
    EXPECT_EQ(app.sub()->xtream.server, "http://127.0.0.1:10");
    // The server change replaces the catalogue. The new catalogue carries the kept password, and
    // so does the stored copy.
    EXPECT_NE(app.catalog(), before);
    EXPECT_EQ(app.catalog()->xtream().password, "old");
    EXPECT_EQ(storedLocalLines().at(0).toObject().value("xtream").toObject().value("password").toString(), "old");
}

TEST_F(StateLinesTest, SignInMovesDeviceLinesIntoTheAccountOnceAndKeepsFailedOnes)
{
    addUserLine("http://b.example.com", "ub");
    storeLocalLines({
        QJsonObject{{"id", -1},
                    {"label", "Playlist"},
                    {"status", "active"},
                    {"ext", "m3u"},
                    {"m3u_url", "http://list.example.com/a.m3u"}},
        localLine(-2, "http://a.example.com", "ua", "one"),
        localLine(-3, "http://a.example.com", "ua", "two"), // the same panel and user: added once
        localLine(-4, "http://b.example.com", "ub"),        // already in the account
    });
    // With the guest flag stored, start() resumes guest mode over the stored lines. Logout keeps
    // them stored, so login can move them.
    awaitTask(prefs->setBool("guest", true));
    AppState &app = start();
    ASSERT_TRUE(app.guest());
    awaitTask(app.logout());
    // The playlist's add fails; the others go through.
    service.enqueue("POST", "/lines", ScriptedReply::json(R"({"ok":false,"error":"x","message":"x"})", 500));
    awaitTask(app.login("ayse", "secret"));
    ASSERT_TRUE(app.signedIn());
    EXPECT_FALSE(app.guest());
    EXPECT_EQ(prefs->getBool("guest"), false);
    // Two POSTs reach the service: the playlist's, answered by the scripted failure, and one for
    // panel a. The second line on panel a and the line matching b, which the account already
    // holds, send nothing.
    EXPECT_EQ(requests("/lines"), 2);
    int panelA = 0;
    for (const QJsonValue &line : service.lines(account))
        panelA += line.toObject().value("xtream").toObject().value("server") == "http://a.example.com" ? 1 : 0;
    EXPECT_EQ(panelA, 1);
    // lines() holds the two own account lines, b and a, and not the service line. Only the failed
    // playlist stays on the device.
    EXPECT_EQ(app.lines().size(), 2);
    const QJsonArray kept = storedLocalLines();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.at(0).toObject().value("ext").toString(), "m3u");
    EXPECT_TRUE(app.hasLocalLines());
}

TEST_F(StateLinesTest, PlainLocalLinesMoveIntoTheSecureStoreAndDamagedElementsAreSkipped)
{
    // The element 42 is not an object and is dropped. The two lines move to the secure store and
    // the plain preference key is removed.
    const QJsonArray lines{localLine(-1, loopbackPanel, "a"), 42, localLine(-2, loopbackPanel, "b")};
    awaitTask(prefs->setString("ext_local", QString::fromUtf8(QJsonDocument(lines).toJson())));
    AppState &app = start();
    EXPECT_FALSE(prefs->containsKey("ext_local"));
    EXPECT_EQ(storedLocalLines().size(), 2);
    EXPECT_TRUE(app.hasLocalLines());
    app.resumeGuest();
    EXPECT_EQ(lineIds(), (QList<qint64>{-1, -2}));
}

TEST_F(StateLinesTest, UnreadablePlainLocalLinesAreLeftAlone)
{
    // Text that does not parse is neither moved nor deleted, and nothing is written to the secure
    // store.
    awaitTask(prefs->setString("ext_local", "not json"));
    AppState &app = start();
    EXPECT_FALSE(app.hasLocalLines());
    EXPECT_EQ(prefs->getString("ext_local"), "not json");
    EXPECT_FALSE(awaitTask(secure->read("ext_local")));
}

TEST_F(StateLinesTest, LinePickerIsNeededForSeveralUsableLinesUntilOneIsPicked)
{
    AppState &app = startSignedIn();
    EXPECT_FALSE(app.needSubPick());
    // With one usable line no pick is needed. After the sync there are two usable lines, because
    // the expired one does not count. A pick is then needed until pickSub(), which also stores the
    // choice under "sub".
    const qint64 second = addServiceLine({{"label", "Second"}});
    addServiceLine({{"label", "Expired"}, {"status", "expired"}});
    awaitTask(app.sync(true));
    ASSERT_EQ(app.usableSubs().size(), 2);
    EXPECT_TRUE(app.needSubPick());
    app.pickSub(lineWithId(second));
    EXPECT_FALSE(app.needSubPick());
    EXPECT_EQ(app.subId(), second);
    EXPECT_EQ(prefs->getInt("sub"), second);
}

TEST_F(StateLinesTest, ApplyKeepsTheSourceOfAnUnchangedLineAndReplacesAChangedOne)
{
    AppState &app = startSignedIn();
    const std::shared_ptr<Catalog> first = app.catalog();
    // A sync that brings the line back unchanged keeps the same catalogue object.
    awaitTask(app.sync(true));
    EXPECT_EQ(app.catalog(), first);

    // The next refresh brings the line back with another label, then with another password.
    for (const auto &[field, value] :
         {std::pair{"label", QJsonValue("Renamed")},
          std::pair{"xtream",
                    QJsonValue(QJsonObject{{"server", loopbackPanel}, {"username", "z"}, {"password", "new"}})}}) {
        // Each round scripts a refresh reply holding the account's first line with one field
        // changed, plus the current refresh token, so the sync takes in that change.
        QJsonObject line = service.lines(account).at(0).toObject();
        line.insert(field, value);
        const QJsonObject reply{
            {"ok", true},
            {"user", QJsonObject{{"id", account}, {"username", "ayse"}, {"email", "ayse@example.com"}}},
            {"subscriptions", QJsonArray{line}},
            {"user_token", service.openSession(account).user},
            {"refresh_token", *awaitTask(secure->read("refresh"))}};
        service.enqueue("POST", "/auth/refresh", ScriptedReply::json(QJsonDocument(reply).toJson()));
        const std::shared_ptr<Catalog> before = app.catalog();
        awaitTask(app.sync(true));
        // A new label keeps the catalogue while a new xtream block replaces it, so the pointers
        // compare equal only in the label round.
        EXPECT_EQ(app.catalog() == before, QString::fromLatin1(field) == "label") << field;
        // The record is replaced either way.
        EXPECT_EQ(app.sub()->label, line.value("label").toString());
    }
    EXPECT_EQ(app.catalog()->xtream().password, "new");
}

TEST_F(StateLinesTest, SignedInLinesGoThroughTheService)
{
    AppState &app = startSignedIn();
    // Signed in, the add goes through the service and gets a positive id, and the service line
    // stays current.
    awaitTask(app.addLine(xtreamFields(loopbackPanel, "own")));
    ASSERT_EQ(app.lines().size(), 1);
    const Subscription own = app.lines().first();
    EXPECT_GT(own.id, 0);
    EXPECT_EQ(app.subId(), serviceLine);

    app.useSub(own);
    const std::shared_ptr<Catalog> before = app.catalog();
    // Editing the server of the current line replaces its catalogue.
    awaitTask(app.updateLine(own, xtreamFields("http://127.0.0.1:11", "own", "")));
    EXPECT_EQ(app.sub()->xtream.server, "http://127.0.0.1:11");
    EXPECT_NE(app.catalog(), before);

    // Removing the only own line leaves the service line current and the user still signed in.
    awaitTask(app.removeLine(app.lines().first()));
    EXPECT_TRUE(app.lines().isEmpty());
    EXPECT_EQ(app.subId(), serviceLine);
    EXPECT_TRUE(app.signedIn());
}

TEST_F(StateLinesTest, ProviderReportMakesTheLineRecord)
{
    FakePanel expired("u", "p");
    FakePanel unknown("u", "p");
    FakePanel unlimited("u", "p");
    // The expiry is three days and one hour past fake now, in seconds. Whole days left come out as
    // 3, as the first case expects.
    const qint64 expiry = clock.nowMs() / 1000 + 3 * 86400 + 3600;
    expired.setUserInfo(
        {{"auth", 1}, {"status", "Expired"}, {"exp_date", QString::number(expiry)}, {"max_connections", "50"}});
    unknown.setUserInfo({{"auth", 1}, {"status", "Unknown"}});
    unlimited.setUserInfo({{"auth", 1}, {"status", "Active"}, {"max_connections", "0"}});
    // An expired panel reporting 50 connections gives 10 screens and 3 days. An unknown status
    // counts as active with one screen and nothing else known. A limit of 0 keeps maxConnections
    // at 0 but one screen.
    const struct {
        FakePanel *panel;
        QString status;
        qint64 screens;
        std::optional<qint64> maxConnections;
        std::optional<qint64> daysLeft;
    } cases[] = {
        {&expired, "expired", 10, 50, 3},
        {&unknown, "active", 1, std::nullopt, std::nullopt},
        {&unlimited, "active", 1, 0, std::nullopt},
    };
    for (const auto &c : cases) {
        // Each round adds a panel line, stores it as the chosen sub and starts a new state. The
        // wait polls until the check's report reaches the service.
        const qint64 id = addPanelLine(*c.panel);
        awaitTask(prefs->setInt("sub", id));
        AppState &app = startSignedIn();
        ASSERT_EQ(app.subId(), id);
        ASSERT_TRUE(waitUntil([&] {
            for (const auto &report : service.lineStatusReports())
                if (report.first == id)
                    return true;
            return false;
        }));
        const Subscription line = lineWithId(id);
        EXPECT_EQ(line.status, c.status) << c.panel->address().toStdString();
        EXPECT_EQ(line.screens, c.screens);
        EXPECT_EQ(line.maxConnections, c.maxConnections);
        EXPECT_EQ(line.daysLeft, c.daysLeft);
        EXPECT_EQ(app.sub()->status, c.status);
        // Each panel answered exactly one account request, the line check. Only lines whose status
        // is active stay usable.
        EXPECT_EQ(c.panel->count(""), 1);
        const QList<Subscription> usable = app.usableSubs();
        EXPECT_EQ(std::any_of(usable.begin(), usable.end(), [&](const Subscription &held) { return held.id == id; }),
                  c.status == "active");
    }
}

TEST_F(StateLinesTest, EachLineIsCheckedOncePerRun)
{
    FakePanel panel("u", "p");
    const qint64 id = addPanelLine(panel);
    awaitTask(prefs->setInt("sub", id));
    AppState &app = startSignedIn();
    ASSERT_TRUE(waitUntil([&] { return service.lineStatusReports().size() == 1; }));
    // Switching away and back does not check again: the panel saw one account request and one
    // report reached the service.
    app.useSub(lineWithId(serviceLine));
    app.useSub(lineWithId(id));
    settle();
    EXPECT_EQ(panel.count(""), 1);
    EXPECT_EQ(service.lineStatusReports().size(), 1);
}

TEST_F(StateLinesTest, ARunningRequestKeepsItsSourceWhenTheLineChanges)
{
    FakePanel panel("u", "p");
    panel.setRows("get_live_categories", {QJsonObject{{"category_id", "1"}, {"category_name", "News"}}});
    ScriptedReply slow = ScriptedReply::json(R"([{"category_id":"1","category_name":"News"}])");
    // With holdAfter set, the panel keeps this reply until releaseHeld(), so the request is still
    // in flight when the line changes.
    slow.holdAfter = 0;
    panel.script("get_live_categories", slow);
    const qint64 id = addPanelLine(panel);
    awaitTask(prefs->setInt("sub", id));
    AppState &app = startSignedIn();
    RunningTask<QList<Category>> categories(app.visibleCats(Kind::live));
    ASSERT_TRUE(waitUntil([&] { return panel.server().heldCount() == 1; }));
    // The current line switches to the service line while the request waits. The request still
    // ends on the panel's source and gets its one category.
    app.useSub(lineWithId(serviceLine));
    panel.server().releaseHeld();
    const QList<Category> result = categories.result();
    ASSERT_EQ(result.size(), 1);
    EXPECT_EQ(result.first().id, "1");
}

// A panel whose first account answer (the line check) waits until it is let through.
void holdFirstCheck(FakePanel &panel, const QByteArray &userInfo)
{
    ScriptedReply held = ScriptedReply::json(R"({"user_info":)" + userInfo + "}");
    held.holdAfter = 0;
    panel.script("", held);
}

TEST_F(StateLinesTest, ALateCheckLeavesACorrectedGuestLineAsItWasCorrected)
{
    FakePanel wrong("u", "p");
    FakePanel right("u", "p2");
    holdFirstCheck(wrong, R"({"auth":1,"status":"Active","max_connections":"7"})");
    right.setUserInfo({{"auth", 1}, {"status", "Active"}, {"max_connections", "3"}});
    AppState &app = start();
    awaitTask(app.startWithLine(xtreamFields(wrong.address(), "u", "p")));
    ASSERT_TRUE(waitUntil([&] { return wrong.server().heldCount() == 1; }));
    // The line is corrected to the right panel while the wrong panel's check is held. The right
    // panel's check sets three screens.
    awaitTask(app.updateLine(lineWithId(-1), xtreamFields(right.address(), "u", "p2")));
    ASSERT_TRUE(waitUntil([&] { return lineWithId(-1).screens == 3; }));

    wrong.server().releaseHeld(); // the first check comes back last
    settle();
    // The old panel's late answer leaves the corrected line, its current copy and its stored copy
    // unchanged.
    const Subscription line = lineWithId(-1);
    EXPECT_EQ(line.xtream, (Xtream{right.address(), "u", "p2"}));
    EXPECT_EQ(line.screens, 3);
    EXPECT_EQ(*app.sub(), line);
    const QJsonArray stored = storedLocalLines();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(Subscription::fromJson(stored.at(0).toObject()), line);
}

TEST_F(StateLinesTest, ALateCheckOfARemovedGuestLineLeavesTheLineGivenItsId)
{
    FakePanel first("u", "p");
    FakePanel removed("u", "p");
    FakePanel reused("u", "p");
    holdFirstCheck(removed, R"({"auth":1,"status":"Expired"})");
    reused.setUserInfo({{"auth", 1}, {"status", "Active"}, {"max_connections", "4"}});
    AppState &app = start();
    awaitTask(app.startWithLine(xtreamFields(first.address())));
    awaitTask(app.addLine(xtreamFields(removed.address())));
    app.useSub(lineWithId(-2));
    ASSERT_TRUE(waitUntil([&] { return removed.server().heldCount() == 1; }));
    // After removal and a new add, the new line takes id -2 again, because -1 is the smallest id
    // held.
    awaitTask(app.removeLine(lineWithId(-2)));
    awaitTask(app.addLine(xtreamFields(reused.address())));
    ASSERT_EQ(lineIds(), (QList<qint64>{-1, -2}));
    app.useSub(lineWithId(-2));
    ASSERT_TRUE(waitUntil([&] { return lineWithId(-2).screens == 4; })) << "the new line is checked";

    // The removed line's Expired answer arrives last and is not applied to the new line that
    // shares its id. The new panel is checked only once.
    removed.server().releaseHeld();
    settle();
    const Subscription line = lineWithId(-2);
    EXPECT_EQ(line.xtream.server, reused.address());
    EXPECT_EQ(line.status, "active");
    EXPECT_EQ(line.screens, 4);
    EXPECT_EQ(*app.sub(), line);
    EXPECT_EQ(Subscription::fromJson(storedLocalLines().at(1).toObject()), line);
    EXPECT_EQ(reused.count(""), 1);
}

TEST_F(StateLinesTest, ALateCheckChangesOnlyTheStatusOfTheLineRecord)
{
    FakePanel panel("u", "p");
    holdFirstCheck(panel, R"({"auth":1,"status":"Expired","max_connections":"5"})");
    const qint64 id = addPanelLine(panel);
    awaitTask(prefs->setInt("sub", id));
    AppState &app = startSignedIn();
    ASSERT_TRUE(waitUntil([&] { return panel.server().heldCount() == 1; }));
    // Renamed on another device while the check runs.
    const QString user = *awaitTask(app.userToken());
    QJsonObject renamed = xtreamFields(panel.address(), "u", "p");
    renamed.insert("label", "Renamed");
    // The rename goes straight to the service API with the user token, and the sync then brings it
    // into the state.
    awaitTask(app.api().lineUpdate(user, id, renamed));
    awaitTask(app.sync(true));
    ASSERT_EQ(lineWithId(id).label, "Renamed");

    panel.server().releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return service.lineStatusReports().size() == 1; }));
    settle();
    // The late Expired answer sets status, screens and max connections but keeps the newer label,
    // both in the list and in the current line.
    for (const Subscription &line : {lineWithId(id), *app.sub()}) {
        EXPECT_EQ(line.label, "Renamed");
        EXPECT_EQ(line.status, "expired");
        EXPECT_EQ(line.screens, 5);
        EXPECT_EQ(line.maxConnections, 5);
    }
}

TEST_F(StateLinesTest, ALocalIdFreedBySignInIsCheckedForTheNextGuestLine)
{
    FakePanel moved("u", "p");
    FakePanel next("u", "p");
    moved.setUserInfo({{"auth", 1}, {"status", "Active"}});
    next.setUserInfo({{"auth", 1}, {"status", "Expired"}, {"max_connections", "4"}});
    AppState &app = start();
    awaitTask(app.startWithLine(xtreamFields(moved.address())));
    // Waiting for the first check and settling makes sure it has finished before login moves the
    // line.
    ASSERT_TRUE(waitUntil([&] { return moved.count("") == 1; }));
    settle();
    // Signing in moves the line into the account; its id is free on the device again.
    awaitTask(app.login("ayse", "secret"));
    ASSERT_FALSE(app.hasLocalLines());
    awaitTask(app.logout());

    // The new guest line takes -1 again, and its check still runs: the earlier check of -1 does
    // not count for it.
    awaitTask(app.startWithLine(xtreamFields(next.address())));
    ASSERT_EQ(lineIds(), (QList<qint64>{-1}));
    ASSERT_TRUE(waitUntil([&] { return lineWithId(-1).status == "expired"; })) << "the new line is checked";
    EXPECT_EQ(lineWithId(-1).screens, 4);
    EXPECT_EQ(next.count(""), 1);
}

TEST_F(StateLinesTest, AGuestLineAddedWhileTheCurrentOneIsCheckedIsKept)
{
    FakePlaylistServer playlists;
    ScriptedReply slowList = ScriptedReply::text("#EXTM3U\n#EXTINF:-1,Kanal 1\nhttp://127.0.0.1:9/1.ts\n");
    slowList.holdAfter = 0;
    playlists.enqueue("GET", "/a.m3u", slowList);
    const QUrl first = playlists.serve("/a.m3u", "#EXTM3U\n");
    AppState &app = start();

    // The first line's check waits for its playlist; the second line's write waits too.
    awaitTask(app.startWithLine({{"kind", "m3u"}, {"server", first.toString()}}));
    ASSERT_TRUE(waitUntil([&] { return playlists.heldCount() == 1; }));
    // Holding the store parks the second line's write. Releasing the playlist then lets the first
    // line's check try to store its finding, which parks too, so both writes proceed together once
    // let through.
    secure->hold();
    RunningTask<void> adding(app.addLine({{"kind", "m3u"}, {"server", playlists.urlOf("/b.m3u").toString()}}));
    ASSERT_TRUE(waitUntil([&] { return secure->waiting() == 1; }));
    playlists.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return secure->waiting() == 2; })) << "the check stores its finding";
    secure->letThrough();
    adding.result();
    settle();

    // Neither write loses the other: both lines remain in the state and in the store.
    EXPECT_EQ(app.lines().size(), 2);
    EXPECT_EQ(storedLocalLines().size(), 2);
}

// A playlist whose stream addresses hold the line's password, as a provider's do.
QByteArray playlistWith(const QByteArray &password)
{
    // The password sits in the stream address, so finding it in a cache file shows that the
    // playlist was written there.
    return "#EXTM3U\n#EXTINF:-1,Kanal 1\nhttp://127.0.0.1:9/live/u/" + password + "/1.ts\n";
}

QJsonObject m3uFields(const QUrl &playlist)
{
    return {{"kind", "m3u"}, {"server", playlist.toString()}};
}

// Whether a file of the catalogue cache holds the text, once the writes and removals asked for
// have ended.
bool diskHolds(const QByteArray &text)
{
    // Pending background writes and removals are finished first, so the search reflects every
    // change asked for.
    CatalogCacheFile::finishBackgroundWrites();
    const QDir folder(Catalog::cacheFolder());
    for (const QString &name : folder.entryList(QDir::Files)) {
        QFile file(folder.filePath(name));
        // Any file that opens and contains the text counts. Files that fail to open are skipped.
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            return true;
    }
    return false;
}

TEST_F(StateLinesTest, ALinesCachedAnswersGoWithItWhenItIsRemovedOrReplaced)
{
    FakePlaylistServer playlists;
    const QUrl first = playlists.serve("/first.m3u", playlistWith("secret-one"));
    const QUrl second = playlists.serve("/second.m3u", playlistWith("secret-two"));
    const QUrl third = playlists.serve("/third.m3u", playlistWith("secret-three"));
    AppState &app = start();
    awaitTask(app.startWithLine(m3uFields(first)));
    awaitTask(app.addLine(m3uFields(second)));
    // Selecting a line and reading its live list fills the cache with that line's playlist of one
    // channel.
    const auto browse = [&](qint64 id) {
        app.useSub(lineWithId(id));
        EXPECT_EQ(awaitTask(app.catalog()->allLive()).size(), 1);
    };
    browse(-1);
    browse(-2);
    ASSERT_TRUE(diskHolds("secret-one"));
    ASSERT_TRUE(diskHolds("secret-two"));

    // Replacing the first line's playlist drops the old cached copy and leaves the other line's
    // copy in place.
    awaitTask(app.updateLine(lineWithId(-1), m3uFields(third)));
    browse(-1);
    EXPECT_FALSE(diskHolds("secret-one")) << "the playlist of the line as it was";
    EXPECT_TRUE(diskHolds("secret-three"));
    EXPECT_TRUE(diskHolds("secret-two")) << "another line's playlist stays";

    // Removing a line also removes its cached playlist.
    awaitTask(app.removeLine(lineWithId(-2)));
    EXPECT_FALSE(diskHolds("secret-two"));
    EXPECT_TRUE(diskHolds("secret-three"));
    settle();
}

TEST_F(StateLinesTest, AnAnswerThatComesAfterItsLineWentStaysOffTheDisk)
{
    FakePlaylistServer playlists;
    ScriptedReply late = ScriptedReply::text(playlistWith("secret-late"));
    late.holdAfter = 0;
    playlists.enqueue("GET", "/late.m3u", late);
    AppState &app = start();
    // The line's check reads its playlist, which comes only once the line is gone.
    awaitTask(app.startWithLine(m3uFields(playlists.urlOf("/late.m3u"))));
    ASSERT_TRUE(waitUntil([&] { return playlists.heldCount() == 1; }));
    awaitTask(app.addLine(m3uFields(playlists.serve("/kept.m3u", playlistWith("secret-kept")))));
    awaitTask(app.removeLine(lineWithId(-1)));
    playlists.releaseHeld();
    settle();
    // The held playlist arrives after its line was removed and is not written to the cache.
    EXPECT_FALSE(diskHolds("secret-late"));
}

TEST_F(StateLinesTest, SigningOutTakesTheSessionsCachedAnswersAlong)
{
    FakePanel panel("u", "p");
    panel.setRows("get_live_categories", {QJsonObject{{"category_id", "1"}, {"category_name", "News"}}});
    const qint64 own = addPanelLine(panel);
    awaitTask(prefs->setInt("sub", own));
    AppState &app = startSignedIn();
    ASSERT_EQ(app.subId(), own);
    EXPECT_EQ(awaitTask(app.catalog()->categories(Kind::live)).size(), 1);
    ASSERT_TRUE(diskHolds("News"));
    awaitTask(app.logout());
    // Logout removes the cached categories and leaves no file at all in the cache folder.
    EXPECT_FALSE(diskHolds("News"));
    EXPECT_TRUE(QDir(Catalog::cacheFolder()).isEmpty(QDir::Files));
}

} // namespace
} // namespace zelto::testing
