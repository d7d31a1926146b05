/*
 * Drives AppState's per-profile data map against the fake service: changed keys are sent to
 * /profiles/data after a quiet period, failed keys are kept in an unsent record per account and
 * profile, and loads merge with changes not yet sent. The tests move the fixture's clock by hand
 * and wait with waitUntil and settle, so every send happens at a known moment. They also check
 * list caps, position and outro rules, exit and pause hooks, keys per service line, the local copy
 * in the preference store and guest mode.
 */
#include "state_fixture.h"

#include "common/disk_copy.h"
#include "engine/app_lifecycle.h"
#include "settings/ini_preference_store.h"

#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace zelto::testing {
namespace {

class StateDataTest : public StateTest
{
protected:
    // Each test gets a freshly added profile, kept in profile.
    StateDataTest() { profile = addProfile("Ayşe"); }

    // The category is always "7", which noteWatch later writes as "cid"; name and icon follow the
    // id.
    static Item item(Kind kind, qint64 id)
    {
        Item made;
        made.kind = kind;
        made.id = id;
        made.name = QStringLiteral("Title %1").arg(id);
        made.icon = QStringLiteral("http://img/%1.png").arg(id);
        made.category = QStringLiteral("7");
        return made;
    }
    // Fills %1 with the service line id, so "pp_fav_%1_live" names that line's favourites; keys
    // such as "pp_outro_9" have no line part.
    QString key(const QString &pattern) const { return pattern.arg(serviceLine); }
    // Counts failed POSTs too, whereas dataWrites only lists sends the service took: after one
    // failure the next accepted write is still at index 0.
    int posts() const
    {
        int count = 0;
        for (const RecordedRequest &request : service.requestsTo("/profiles/data"))
            count += request.method == "POST" ? 1 : 0;
        return count;
    }
    // The "k" of each item of one accepted write, in the order sent.
    QStringList sentKeys(int write) const
    {
        QStringList keys;
        for (const QJsonValue &entry : service.dataWrites().at(write).items)
            keys.append(entry.toObject().value("k").toString());
        return keys;
    }
    // Queued ahead of a request to make it fail with a 500 and ok false.
    static ScriptedReply failure() { return ScriptedReply::json(R"({"ok":false,"error":"x","message":"x"})", 500); }
    // Absent and cleared records both come back as an empty object, so isEmpty() covers either.
    QJsonObject unsentRecord(qint64 profileId) const
    {
        const QString owner = QStringLiteral("pd_unsent_%1_%2").arg(account).arg(profileId);
        return state->dataRecords().get(owner).value_or(QJsonObject());
    }
    QJsonArray listOf(const QString &name) const { return state->data().value(name).toArray(); }

    qint64 profile = 0;
};

TEST_F(StateDataTest, ChangesAreSentOnceAQuietSecondAndAHalfAfterTheLast)
{
    AppState &app = startWatching(profile);
    app.toggleFav(item(Kind::live, 1));
    app.toggleFav(item(Kind::live, 2));
    app.setOutro("9", 60);
    // The wait counts from the last change: 1499 ms sends nothing and the 1500th sends one POST.
    clock.advance(1499);
    settle();
    EXPECT_EQ(posts(), 0);
    clock.advance(1);
    ASSERT_TRUE(waitUntil([&] { return service.dataWrites().size() == 1; }));
    settle();
    const QStringList keys = sentKeys(0);
    // Both toggles change the same key, so it goes once, holding both channels.
    EXPECT_EQ(keys, (QStringList{key("pp_fav_%1_live"), "pp_outro_9"}));
    EXPECT_EQ(service.profileData(profile).value(key("pp_fav_%1_live")).toArray().size(), 2);
    // A successful send clears both the dirty keys and the unsent record.
    EXPECT_TRUE(app.dirtyKeys().isEmpty());
    EXPECT_TRUE(unsentRecord(profile).isEmpty());
}

TEST_F(StateDataTest, FailedSendKeepsTheKeysForTheNextFlush)
{
    AppState &app = startWatching(profile);
    // Answers only the first POST; the next one reaches the service as usual.
    service.enqueue("POST", "/profiles/data", failure());
    app.setOutro("9", 60);
    clock.advance(1500);
    ASSERT_TRUE(waitUntil([&] { return posts() == 1; }));
    settle();
    // After the failure the key stays dirty and is also written to the unsent record.
    EXPECT_EQ(app.dirtyKeys(), QStringList{"pp_outro_9"});
    EXPECT_TRUE(unsentRecord(profile).contains("pp_outro_9"));

    app.setOutro("8", 90);
    clock.advance(1500);
    ASSERT_TRUE(waitUntil([&] { return service.dataWrites().size() == 1; }));
    // The kept key goes first, ahead of the one changed since.
    EXPECT_EQ(sentKeys(0), (QStringList{"pp_outro_9", "pp_outro_8"}));
    settle();
    EXPECT_TRUE(unsentRecord(profile).isEmpty());
}

TEST_F(StateDataTest, ChangeDuringASendIsSentAgainAfterIt)
{
    AppState &app = startWatching(profile);
    // The service keeps the first send's answer until releaseHeld.
    service.holdNextAnswer("POST", "/profiles/data");
    app.setOutro("9", 60);
    clock.advance(1500);
    ASSERT_TRUE(waitUntil([&] { return posts() == 1 && service.heldCount() == 1; }));
    // Same key, new value while the first send is still unanswered; it must be sent again after
    // that answer.
    app.setOutro("9", 70);
    clock.advance(1500);
    service.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return service.dataWrites().size() == 2; }));
    EXPECT_EQ(service.profileData(profile).value("pp_outro_9").toInt(), 70);
    // The second accepted write carries the newer value 70.
    EXPECT_EQ(service.dataWrites().at(1).items.at(0).toObject().value("v").toInt(), 70);
    // The test ends once the second send has its answer.
    RunningTask<void> sent(app.exitFlush());
    EXPECT_TRUE(waitUntil([&] { return sent.finished(); }));
}

TEST_F(StateDataTest, ListsKeepTheirCaps)
{
    QJsonObject positions;
    QJsonArray favourites, recent, history, seen;
    // Positions and favourites start full at 300, recent channels at 40, history at 60 and seen
    // episodes at 3000, so each change below has to drop one entry.
    for (int i = 0; i < 300; ++i) {
        positions.insert(QStringLiteral("movie:%1").arg(i), QJsonObject{{"t", 100}, {"d", 5000}, {"at", 1000 + i}});
        favourites.append(item(Kind::live, 1000 + i).toWeb());
    }
    for (int i = 0; i < 40; ++i)
        recent.append(item(Kind::live, 2000 + i).toWeb());
    for (int i = 0; i < 60; ++i)
        history.append(QJsonObject{{"k", "vod"}, {"id", 3000 + i}, {"cid", "1"}, {"at", 1000 + i}});
    for (int i = 0; i < 3000; ++i)
        seen.append(QString::number(i));
    service.setProfileData(profile, {{key("pp_pos_%1"), positions},
                                     {key("pp_fav_%1_live"), favourites},
                                     {key("pp_recent_%1_live"), recent},
                                     {key("pp_tvhist_%1"), history},
                                     {key("pp_seen_%1"), seen}});
    AppState &app = startWatching(profile);
    ASSERT_EQ(listOf(key("pp_seen_%1")).size(), 3000);

    // A 301st position drops the one with the oldest "at", movie:0 at 1000.
    app.savePosition("movie:new", 100, 5000);
    const QJsonObject kept = app.data().value(key("pp_pos_%1")).toObject();
    EXPECT_EQ(kept.size(), 300);
    EXPECT_FALSE(kept.contains("movie:0")); // the oldest "at"
    EXPECT_TRUE(kept.contains("movie:new"));

    // A new favourite goes to the end and the first (1000) is dropped, so 1001 leads.
    EXPECT_TRUE(app.toggleFav(item(Kind::live, 5)));
    QJsonArray favs = listOf(key("pp_fav_%1_live"));
    EXPECT_EQ(favs.size(), 300);
    EXPECT_EQ(favs.first().toObject().value("id").toInteger(), 1001);
    EXPECT_EQ(favs.last().toObject().value("id").toInteger(), 5);
    // Toggling again removes it and returns false.
    EXPECT_FALSE(app.toggleFav(item(Kind::live, 5)));
    EXPECT_FALSE(app.isFav(item(Kind::live, 5)));

    // Recent channels put the newest first and trim to 40.
    app.noteLive(item(Kind::live, 5));
    const QJsonArray recents = listOf(key("pp_recent_%1_live"));
    EXPECT_EQ(recents.size(), 40);
    EXPECT_EQ(recents.first().toObject().value("id").toInteger(), 5);

    app.noteWatch(item(Kind::movie, 6));
    const QJsonArray watched = listOf(key("pp_tvhist_%1"));
    EXPECT_EQ(watched.size(), 60);
    // noteWatch puts the newest first, with "cid" from the item's category and "at" from the
    // clock.
    EXPECT_EQ(watched.first().toObject(), (QJsonObject{{"k", "vod"}, {"id", 6}, {"cid", "7"}, {"at", clock.nowMs()}}));

    // Also appends the episode to the seen list, which drops "0" so "1" leads.
    app.setLastEpisode("44", "new-episode");
    const QJsonArray seenNow = listOf(key("pp_seen_%1"));
    EXPECT_EQ(seenNow.size(), 3000);
    EXPECT_EQ(seenNow.first().toString(), "1");
    EXPECT_EQ(seenNow.last().toString(), "new-episode");
    EXPECT_EQ(app.lastEpisode("44"), "new-episode");
    EXPECT_TRUE(app.seen("new-episode"));
}

TEST_F(StateDataTest, OutroIsKeptOnlyBetween15And420Seconds)
{
    AppState &app = startWatching(profile);
    const struct {
        int seconds;
        std::optional<int> kept;
    } cases[] = {{14, std::nullopt}, {15, 15}, {420, 420}, {421, std::nullopt}};
    for (const auto &c : cases) {
        const QString series = QString::number(c.seconds);
        app.setOutro(series, c.seconds);
        EXPECT_EQ(app.outroOf(series), c.kept) << c.seconds;
    }
}

TEST_F(StateDataTest, PositionsReadBack)
{
    AppState &app = startWatching(profile);
    // 19.9 seconds is too early to keep: no position and no "pp_pos" key at all.
    app.savePosition("movie:1", 19.9, 1000);
    EXPECT_FALSE(app.position("movie:1"));
    EXPECT_FALSE(app.data().contains(key("pp_pos_%1")));

    app.savePosition("movie:1", 300.7, 1000.2);
    // The position is cut to whole seconds; progress 300/1000 = 0.3 and minutes left (1000 −
    // 300)/60 = 11.67, shown as 12.
    EXPECT_EQ(app.position("movie:1"), 300);
    EXPECT_DOUBLE_EQ(*app.progress("movie:1"), 0.3);
    EXPECT_EQ(app.minutesLeft("movie:1"), 12);

    app.savePosition("ep:77", 120, 1800);
    // A position saved as "ep:77" reads back under "series:77" as well.
    EXPECT_EQ(app.position("series:77"), 120);
    EXPECT_EQ(app.position("ep:77"), 120);

    // 5960 of 6000 seconds is stored with "x", marking it finished, and every reader then returns
    // nothing for it.
    app.savePosition("movie:2", 5960, 6000);
    EXPECT_TRUE(app.data().value(key("pp_pos_%1")).toObject().value("movie:2").toObject().contains("x"));
    EXPECT_FALSE(app.position("movie:2"));
    EXPECT_FALSE(app.progress("movie:2"));
    EXPECT_FALSE(app.minutesLeft("movie:2"));
}

TEST_F(StateDataTest, UnsentChangesWinOverALoadRemovalsIncluded)
{
    service.setProfileData(profile, {{key("pp_fav_%1_vod"), QJsonArray{item(Kind::movie, 1).toWeb()}},
                                     {key("pp_cat_%1_hide_live"), QJsonArray{"12"}}});
    AppState &app = startWatching(profile);
    ASSERT_TRUE(app.isFav(item(Kind::movie, 1)));
    ASSERT_EQ(app.hiddenCats(Kind::live), QSet<QString>{"12"});

    // Removes a loaded favourite, adds a new one and shows a hidden category again.
    app.toggleFav(item(Kind::movie, 1));
    app.toggleFav(item(Kind::series, 2));
    app.setCatHidden(Kind::live, "12", false);
    // Showing the last hidden category removes its key from the map rather than leaving an empty
    // list.
    EXPECT_FALSE(app.data().contains(key("pp_cat_%1_hide_live")));
    // The send fails, the load that follows still knows the old values.
    service.enqueue("POST", "/profiles/data", failure());
    awaitTask(app.refreshData());
    settle();
    // The dirty local values win over what the load brought.
    EXPECT_FALSE(app.isFav(item(Kind::movie, 1)));
    EXPECT_TRUE(app.isFav(item(Kind::series, 2)));
    EXPECT_TRUE(app.hiddenCats(Kind::live).isEmpty());

    // This refresh succeeds, and the removed key goes out with "v" null, after which the service
    // drops it.
    awaitTask(app.refreshData());
    bool sentAsNull = false;
    for (const FakeService::DataWrite &write : service.dataWrites())
        for (const QJsonValue &entry : write.items)
            sentAsNull |= entry.toObject().value("k").toString() == key("pp_cat_%1_hide_live") &&
                          entry.toObject().value("v").isNull();
    EXPECT_TRUE(sentAsNull);
    EXPECT_FALSE(service.profileData(profile).contains(key("pp_cat_%1_hide_live")));
}

TEST_F(StateDataTest, ALoadKeepsChangesSentWhileItFetched)
{
    const QString recent = key("pp_recent_%1_live");
    // Runs once with the changes made while the load fetches and once with them already unsent
    // before it starts.
    for (const bool unsentWhenItBegan : {false, true}) {
        service.setProfileData(profile, {{recent, QJsonArray{item(Kind::live, 1).toWeb()}}});
        AppState &app = startWatching(profile);
        // Accepted writes so far, so the one made during the load can be waited for.
        const qsizetype writes = service.dataWrites().size();
        if (unsentWhenItBegan) {
            // Neither the timed send nor the one of the line switch goes through.
            service.enqueue("POST", "/profiles/data", failure());
            service.enqueue("POST", "/profiles/data", failure());
            const int before = posts();
            app.noteLive(item(Kind::live, 2));
            clock.advance(1500);
            ASSERT_TRUE(waitUntil([&] { return posts() == before + 1; }));
            settle();
        }
        // The service reads its map before the changes reach it and answers once they did.
        ScriptedReply stale = ScriptedReply::json(
            QJsonDocument(QJsonObject{{"ok", true}, {"data", service.profileData(profile)}}).toJson());
        stale.holdAfter = 0;
        service.enqueue("GET", "/profiles/data", stale);
        const Subscription line = *app.sub();
        // Choosing the same line again starts a load whose GET is held.
        app.useSub(line);
        ASSERT_TRUE(waitUntil([&] { return service.heldCount() == 1; }));
        if (!unsentWhenItBegan)
            app.noteLive(item(Kind::live, 2));
        app.setOutro("9", 60);
        clock.advance(1500);
        // The send made during the load is taken before the stale answer is released.
        ASSERT_TRUE(waitUntil([&] { return service.dataWrites().size() == writes + 1; }));
        service.releaseHeld();
        settle();

        QList<qint64> ids;
        for (const Item &channel : app.recentLive())
            ids.append(channel.id);
        // Although the stale map lacks channel 2 and the outro, both survive and the map ends
        // equal to the service's.
        EXPECT_EQ(ids, (QList<qint64>{2, 1})) << unsentWhenItBegan;
        EXPECT_EQ(app.outroOf("9"), 60) << unsentWhenItBegan;
        EXPECT_EQ(app.data(), service.profileData(profile)) << unsentWhenItBegan;
    }
}

TEST_F(StateDataTest, UnsentKeysBelongToTheProfileTheyWereWrittenFor)
{
    const qint64 other = addProfile("Mert");
    AppState &app = startWatching(profile);
    app.setOutro("9", 60);
    // Both the timed send and the one before the profile change fail.
    service.enqueue("POST", "/profiles/data", failure());
    service.enqueue("POST", "/profiles/data", failure());
    clock.advance(1500);
    ASSERT_TRUE(waitUntil([&] { return posts() == 1; }));
    settle();
    // Switching profile must not carry the dirty key into the other profile's map or send it with
    // the other profile's id.
    select(other);
    settle();
    EXPECT_FALSE(app.data().contains("pp_outro_9"));
    EXPECT_TRUE(app.dirtyKeys().isEmpty());
    for (const FakeService::DataWrite &write : service.dataWrites())
        EXPECT_NE(write.profileId, other);
    // The key waits in the first profile's unsent record.
    EXPECT_TRUE(unsentRecord(profile).contains("pp_outro_9"));

    select(profile);
    // Coming back sends the kept key for its own profile.
    ASSERT_TRUE(waitUntil([&] { return service.dataWrites().size() == 1; }));
    EXPECT_EQ(service.dataWrites().at(0).profileId, profile);
    EXPECT_EQ(sentKeys(0), QStringList{"pp_outro_9"});
    settle();
    EXPECT_TRUE(unsentRecord(profile).isEmpty());
    EXPECT_EQ(app.outroOf("9"), 60);
}

TEST_F(StateDataTest, ExitSendsWithinThreeSecondsAndTheNextStartSendsWhatDidNotGo)
{
    AppState &app = startWatching(profile);
    app.setOutro("9", 60);
    ScriptedReply silent;
    // This POST gets no answer at all.
    silent.stall = true;
    service.enqueue("POST", "/profiles/data", silent);
    RunningTask<void> exiting(app.exitFlush());
    ASSERT_TRUE(waitUntil([&] { return posts() == 1; }));
    // exitFlush waits at most 3000 ms: still running at 2999 and done at 3000.
    clock.advance(2999);
    EXPECT_FALSE(exiting.finished());
    clock.advance(1);
    exiting.result();
    // Nothing was accepted, so the key is still to be sent.
    EXPECT_TRUE(service.dataWrites().isEmpty());
    // The program ends; the send that got no answer ends at its own deadline.
    state.reset();
    // Moves past the unanswered request's own deadline once the state is gone.
    clock.advance(25000);
    settle();

    // The next start sends the key before it loads the map.
    startSignedIn();
    ASSERT_TRUE(state->hasProfile());
    ASSERT_TRUE(waitUntil([&] { return service.dataWrites().size() == 1; }));
    settle();
    EXPECT_EQ(sentKeys(0), QStringList{"pp_outro_9"});
    QList<QByteArray> order;
    for (const RecordedRequest &request : service.requestsTo("/profiles/data"))
        order.append(request.method);
    // The last two requests on /profiles/data are the send of the kept key and then the load.
    EXPECT_EQ(order.mid(order.size() - 2), (QList<QByteArray>{"POST", "GET"}));
    EXPECT_EQ(state->outroOf("9"), 60);
}

TEST_F(StateDataTest, ExitHookSendsPendingKeys)
{
    AppState &app = startWatching(profile);
    AppLifecycle lifecycle;
    app.followLifecycle(&lifecycle);
    app.toggleFav(item(Kind::live, 3));
    // Exit hooks get 5000 ms, enough for the pending favourite to be sent.
    awaitTask(lifecycle.runExitHooks(5000));
    ASSERT_EQ(service.dataWrites().size(), 1);
    EXPECT_EQ(sentKeys(0), QStringList{key("pp_fav_%1_live")});
}

TEST_F(StateDataTest, PauseSendsPendingKeys)
{
    AppState &app = startWatching(profile);
    AppLifecycle lifecycle;
    app.followLifecycle(&lifecycle);
    app.toggleFav(item(Kind::live, 3));
    // A pause sends pending keys without waiting for the quiet period.
    emit lifecycle.paused();
    EXPECT_TRUE(waitUntil([&] { return service.dataWrites().size() == 1; }));
}

TEST_F(StateDataTest, EachLineHasItsOwnKeys)
{
    const qint64 second = addServiceLine({{"label", "Second"}});
    // Each line's favourites live under a key with its own line id.
    service.setProfileData(profile,
                           {{QStringLiteral("pp_fav_%1_live").arg(second), QJsonArray{item(Kind::live, 8).toWeb()}},
                            {key("pp_fav_%1_live"), QJsonArray{item(Kind::live, 9).toWeb()}}});
    AppState &app = startWatching(profile);
    ASSERT_EQ(app.favourites().size(), 1);
    EXPECT_EQ(app.favourites().first().id, 9);
    for (const Subscription &line : app.usableSubs())
        if (line.id == second)
            app.useSub(line);
    ASSERT_TRUE(waitUntil([&] { return !app.favourites().isEmpty() && app.favourites().first().id == 8; }));
    EXPECT_EQ(app.linePart(), QString::number(second));
    EXPECT_EQ(prefs->getInt("sub"), second);
}

TEST_F(StateDataTest, LocalCopyIsWrittenAndUsedWithoutNetwork)
{
    AppState &app = startWatching(profile);
    app.toggleFav(item(Kind::series, 4));
    // The local copy "pd_<profile>_<line>" is written on the change, before any send.
    EXPECT_TRUE(app.dataRecords().get(QStringLiteral("pd_%1_%2").arg(profile).arg(serviceLine)));
    clock.advance(1500);
    ASSERT_TRUE(waitUntil([&] { return service.dataWrites().size() == 1; }));
    settle();

    // After a restart the copy is what shows while the service's map does not come.
    service.setProfileData(profile, {});
    service.enqueue("GET", "/profiles/data", failure());
    startSignedIn();
    ASSERT_TRUE(state->hasProfile());
    settle();
    EXPECT_TRUE(state->isFav(item(Kind::series, 4)));
}

TEST_F(StateDataTest, RevokedProfileTokenLeavesTheProfile)
{
    AppState &app = startWatching(profile);
    // Later requests with the profile's token are refused, and the state leaves the profile and
    // empties its map.
    service.revokeProfileTokens();
    awaitTask(app.refreshData());
    ASSERT_TRUE(waitUntil([&] { return !app.hasProfile(); }));
    EXPECT_TRUE(app.data().isEmpty());
}

TEST_F(StateDataTest, ViewingIsReportedWithTheUserToken)
{
    AppState &app = startWatching(profile);
    // Both views are reported in call order, the series first.
    app.noteWatch(item(Kind::series, 12));
    app.noteLive(item(Kind::live, 13));
    ASSERT_TRUE(waitUntil([&] { return service.watchedReports().size() == 2; }));
    EXPECT_EQ(service.watchedReports().at(0).value("kind").toString(), "series");
    EXPECT_EQ(service.watchedReports().at(1).value("kind").toString(), "live");
    EXPECT_EQ(service.watchedReports().at(1).value("id").toInteger(), 13);
    EXPECT_EQ(app.recentLive().first().id, 13);
}

TEST_F(StateDataTest, GuestDataLivesOnlyInTheLocalCopy)
{
    AppState &app = start();
    // Guest mode with one local line; the address is never contacted here.
    awaitTask(app.startWithLine(xtreamFields("http://127.0.0.1:9")));
    app.toggleFav(item(Kind::live, 3));
    clock.advance(1500);
    awaitTask(app.refreshData());
    settle();
    // No send and no load reach the service in guest mode.
    EXPECT_EQ(requests("/profiles/data"), 0);
    // The guest copy is keyed with profile 1 and line -1, and no unsent record is made.
    EXPECT_TRUE(app.dataRecords().get("pd_1_-1"));
    EXPECT_TRUE(unsentRecord(1).isEmpty());
    EXPECT_FALSE(app.dataRecords().get(QStringLiteral("pd_unsent_0_1")));

    // A new run of guest mode finds the favourite in the copy.
    start();
    ASSERT_TRUE(state->guest());
    EXPECT_TRUE(state->isFav(item(Kind::live, 3)));
}

// A memory store that counts the writes of each key.
class CountingStore final : public PreferenceStore
{
public:
    QStringList keys() const override { return m_store.keys(); }
    QCoro::Task<void> remove(QString key) override { return m_store.remove(std::move(key)); }

    // Number of writeText calls per key; clearing it starts a new count.
    QHash<QString, int> writes;

protected:
    std::optional<QString> readText(const QString &key) const override { return m_store.getString(key); }
    // Counts before handing the write to the memory store.
    QCoro::Task<void> writeText(QString key, QString text) override
    {
        ++writes[key];
        return m_store.setString(std::move(key), std::move(text));
    }

private:
    MemoryPreferenceStore m_store;
};

TEST_F(StateDataTest, ChangesOfOneTurnWriteTheLocalCopyOnce)
{
    auto counting = std::make_shared<CountingStore>();
    // Set before the start so that the state writes through the counting store.
    prefs = counting;
    AppState &app = startWatching(profile);
    const QString copy = QStringLiteral("pd_%1_%2").arg(profile).arg(serviceLine);
    // Waits for the copy written at the start, then clears the count so only the changes below are
    // measured.
    ASSERT_TRUE(waitUntil([&] { return counting->writes.value(copy) > 0; }));
    counting->writes.clear();

    app.setLastEpisode("9", "901"); // two keys
    app.toggleFav(item(Kind::live, 3));
    app.setOutro("9", 60);
    // The changes return without writing; the copy is written after the current turn.
    EXPECT_TRUE(counting->writes.isEmpty()) << "nothing is written while the turn goes on";
    ASSERT_TRUE(waitUntil([&] { return counting->writes.value(copy) > 0; }));
    settle();
    // Four key changes in one turn give a single write of the copy.
    EXPECT_EQ(counting->writes.value(copy), 1);
    const QJsonObject stored = QJsonDocument::fromJson(prefs->getString(copy).value_or("").toUtf8()).object();
    EXPECT_EQ(stored.value("pp_outro_9").toInt(), 60);
    EXPECT_EQ(stored.value(key("pp_last_%1_9")).toObject().value("id").toString(), "901");
    EXPECT_EQ(stored.value(key("pp_fav_%1_live")).toArray().size(), 1);
}

// The data map over the real INI file.
class StateDataOnDisk : public StateDataTest
{
protected:
    // The state's preferences go to a real INI file in a temporary directory that lives as long as
    // the test.
    StateDataOnDisk() { prefs = std::make_shared<IniPreferenceStore>(path()); }

    QString path() const { return m_dir.filePath(QStringLiteral("preferences.ini")); }
    QByteArray fileBytes() const
    {
        QFile file(path());
        // An empty array when the file cannot be opened.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The local copy of the profile's map as a start now would find it in the file; none when
    // the file has none.
    std::optional<QJsonObject> copyOnDisk() const
    {
        const IniPreferenceStore disk(diskCopy(path()));
        const std::optional<QString> text = disk.getString(copyKey());
        if (!text)
            return std::nullopt;
        return QJsonDocument::fromJson(text->toUtf8()).object();
    }
    QJsonObject copyValues() const { return copyOnDisk().value_or(QJsonObject()); }
    // Same key as the local copy the state keeps in dataRecords.
    QString copyKey() const { return QStringLiteral("pd_%1_%2").arg(profile).arg(serviceLine); }

private:
    QTemporaryDir m_dir;
};

TEST_F(StateDataOnDisk, AChangeFromTheUiThreadReturnsWithoutTouchingTheDisk)
{
    AppState &app = startWatching(profile);
    settle();
    // The copy the start made reaches the file through a worker, after the requests are done.
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<QJsonObject> copy = copyOnDisk();
        return copy && copy == app.dataRecords().get(copyKey());
    }));
    awaitTask(prefs->flush());
    const QByteArray before = fileBytes();
    ASSERT_FALSE(before.isEmpty());

    app.setOutro("9", 60);
    app.setLastEpisode("9", "901");
    // The change has already returned, and the file still holds the same bytes.
    EXPECT_EQ(fileBytes(), before) << "the file is as it was when the change returned";
    EXPECT_EQ(app.outroOf("9"), 60);

    // The change reaches the file later.
    EXPECT_TRUE(waitUntil([&] { return copyValues().value("pp_outro_9").toInt() == 60; }));
    EXPECT_EQ(copyValues().value(key("pp_last_%1_9")).toObject().value("id").toString(), "901");
}

TEST_F(StateDataOnDisk, TheExitHookEndsWithTheChangesOnDisk)
{
    AppState &app = startWatching(profile);
    AppLifecycle lifecycle;
    app.followLifecycle(&lifecycle);
    // The exit send fails, so the key must land in the unsent record on disk as well as in the
    // copy.
    service.enqueue("POST", "/profiles/data", failure());
    app.setOutro("9", 60);
    awaitTask(lifecycle.runExitHooks(5000));
    EXPECT_EQ(copyValues().value("pp_outro_9").toInt(), 60);
    const IniPreferenceStore disk(diskCopy(path()));
    const QString unsent = QStringLiteral("pd_unsent_%1_%2").arg(account).arg(profile);
    EXPECT_TRUE(disk.getString(unsent).value_or("").contains("pp_outro_9")) << "the send failed: kept for later";
}

TEST_F(StateDataTest, TabRequestIsObservable)
{
    AppState &app = start();
    QSignalSpy requested(&app, &AppState::tabRequested);
    // goTab returns the index it was given, keeps it in tabRequest and emits tabRequested once.
    EXPECT_EQ(app.goTab(2), 2);
    EXPECT_EQ(app.tabRequest(), 2);
    EXPECT_EQ(requested.count(), 1);
}

} // namespace
} // namespace zelto::testing
