/*
 * Tests how the app state picks, enters, leaves, saves and deletes viewer profiles against the
 * scripted service, and how the entered profile sets the catalog filters and the service line.
 * Each test works through the fixture's preferences, secure store and service fake, which outlive
 * a single AppState, so a second start sees what the first stored. The filter flags
 * Catalog::adultAllowed and Catalog::adultSet are static, so they are checked right after each
 * step and again after settle() lets late extra loads arrive. Races are staged by holding one
 * service answer, signing out or switching account, then releasing it.
 */
#include "state_fixture.h"

#include "settings/translations.h"

#include <QJsonDocument>
#include <QSignalSpy>

namespace zelto::testing {
namespace {

// Every test starts with one plain profile already on the fixture account.
class StateProfilesTest : public StateTest
{
protected:
    // The profile is created before each test body, so startWatching(profile) can enter it at
    // once.
    StateProfilesTest() { profile = addProfile("Ayşe"); }

    // The secure-store key of the signed-in account's profile token, for instance "ptok_3" for
    // account 3.
    QString profileTokenKey() const { return QStringLiteral("ptok_%1").arg(account); }
    // Tests take this count before and after a step to see whether the extra data was loaded
    // again.
    int extraLoads() const { return requests("/webtv/extra"); }
    // Replaces the service's extra payload, keeping hero and live empty and changing only the
    // adult switch, with list version "1"; it takes effect at the next extra load.
    void adultSwitchOn(bool on)
    {
        service.setWebExtra({{"hero", QJsonArray()},
                             {"live", QJsonObject{{"top", QJsonArray()}, {"shots", QJsonObject()}}},
                             {"adult", QJsonObject{{"on", on}, {"v", "1"}}}});
    }

    // Id of the profile added in the constructor.
    qint64 profile = 0;
};

TEST_F(StateProfilesTest, RememberedProfileIsEnteredAgainAtStart)
{
    // Entering the profile stores its id under pid_<account>.
    startWatching(profile);
    ASSERT_TRUE(state->hasProfile());
    EXPECT_EQ(prefs->getInt(QStringLiteral("pid_%1").arg(account)), profile);
    // The second start reads the same preferences, so the stored id leads back into the profile
    // and the line counts as picked without asking.
    startSignedIn();
    EXPECT_TRUE(state->hasProfile());
    EXPECT_EQ(state->profileId(), profile);
    EXPECT_TRUE(state->subPicked());
    EXPECT_FALSE(state->needSubPick());
}

TEST_F(StateProfilesTest, LeftProfileIsNotEnteredAgain)
{
    AppState &app = startWatching(profile);
    app.toggleFav(Item{Kind::live, 4, "Four"});
    // The favourite toggled just before is written to the service once, before the profile's data
    // is dropped.
    awaitTask(app.leaveProfile());
    EXPECT_FALSE(app.hasProfile());
    EXPECT_TRUE(app.data().isEmpty());
    EXPECT_EQ(service.dataWrites().size(), 1); // sent before leaving
    EXPECT_FALSE(awaitTask(secure->read(profileTokenKey())));
    // The id stays stored, yet the next start does not enter the profile, so the stored id alone
    // does not decide re-entry.
    EXPECT_TRUE(prefs->containsKey(QStringLiteral("pid_%1").arg(account)));
    startSignedIn();
    EXPECT_FALSE(state->hasProfile());
    EXPECT_TRUE(state->profilesLoaded());
}

TEST_F(StateProfilesTest, WrongPinIsRefusedAndNothingIsStored)
{
    // The third argument sets the PIN "1234".
    const qint64 locked = addProfile("Kilitli", {}, "1234");
    AppState &app = startSignedIn();
    try {
        select(locked, QStringLiteral("0000"));
        FAIL() << "a wrong PIN entered the profile";
    } catch (const ApiException &failure) {
        // The refusal reaches the caller as an ApiException whose error is "pin".
        EXPECT_EQ(failure.error, "pin");
    }
    EXPECT_FALSE(app.hasProfile());
    EXPECT_FALSE(app.profileToken());
    EXPECT_FALSE(awaitTask(secure->read(profileTokenKey())));
    // The same profile opens with the right PIN, so the refusal left nothing behind that blocks
    // it.
    select(locked, QStringLiteral("1234"));
    EXPECT_EQ(app.profileId(), locked);
    EXPECT_TRUE(app.profileToken());
}

TEST_F(StateProfilesTest, ProfileBoundToAnotherUsableLineSwitchesToIt)
{
    const qint64 second = addServiceLine({{"label", "Second"}});
    const qint64 expired = addServiceLine({{"label", "Old"}, {"status", "expired"}});
    const qint64 bound = addProfile("Bound", {{"sub_id", second}});
    const qint64 boundToExpired = addProfile("Stale", {{"sub_id", expired}});
    AppState &app = startSignedIn();
    ASSERT_EQ(app.subId(), serviceLine);
    const std::shared_ptr<Catalog> first = app.catalog();
    // Entering a profile bound to another usable line moves to it, builds a new catalog and stores
    // the line under "sub".
    select(bound);
    EXPECT_EQ(app.subId(), second);
    EXPECT_NE(app.catalog(), first);
    EXPECT_EQ(prefs->getInt("sub"), second);

    // A profile bound to an expired line leaves the current line as it is.
    select(boundToExpired);
    EXPECT_EQ(app.subId(), second);
}

TEST_F(StateProfilesTest, FiltersFollowTheProfile)
{
    adultSwitchOn(true);
    const qint64 child = addProfile("Çocuk", {{"kids", true}, {"adult", true}});
    const qint64 grown = addProfile("Yetişkin", {{"adult", true}});
    AppState &app = startSignedIn();
    // A children's profile blocks adult content even though it has adult set, and makes the
    // catalog kids-only.
    select(child);
    EXPECT_FALSE(Catalog::adultAllowed);
    EXPECT_TRUE(app.catalog()->kidsOnly);
    settle();
    EXPECT_FALSE(Catalog::adultAllowed); // the service's switch does not lift a children's profile

    // Before the switch arrives, a grown-up profile's own adult flag allows adult content.
    select(grown);
    EXPECT_TRUE(Catalog::adultAllowed);
    EXPECT_FALSE(app.catalog()->kidsOnly);
    // Selecting again with the switch off loads the extra data, and after settle() the service's
    // refusal applies.
    adultSwitchOn(false);
    select(grown);
    settle();
    EXPECT_FALSE(Catalog::adultAllowed); // the service's switch wins once it arrived
}

TEST_F(StateProfilesTest, SavingTheEnteredProfileAppliesItsFilters)
{
    AppState &app = startWatching(profile);
    const int loads = extraLoads();
    // A rename changes the entered profile in place and loads no extra data.
    Profile saved = awaitTask(app.saveProfile({{"id", profile}, {"name", "Ayşe Nur"}}));
    EXPECT_EQ(saved.name, "Ayşe Nur");
    EXPECT_EQ(app.profile()->name, "Ayşe Nur");
    settle();
    EXPECT_EQ(extraLoads(), loads);
    // The fixture's profile was created without adult, so adult content stays blocked.
    EXPECT_FALSE(Catalog::adultAllowed);

    // Turning adult on allows it at once and starts one extra load, which ends later, hence the
    // wait.
    saved = awaitTask(app.saveProfile({{"id", profile}, {"adult", true}}));
    EXPECT_TRUE(saved.adult);
    EXPECT_TRUE(Catalog::adultAllowed);
    EXPECT_TRUE(waitUntil([&] { return extraLoads() == loads + 1; }));

    // Turning kids on overrides adult and makes the catalog kids-only.
    awaitTask(app.saveProfile({{"id", profile}, {"kids", true}}));
    EXPECT_FALSE(Catalog::adultAllowed);
    EXPECT_TRUE(app.catalog()->kidsOnly);
}

TEST_F(StateProfilesTest, FiltersFollowAProfileChangedOnAnotherDevice)
{
    adultSwitchOn(true);
    const qint64 grown = addProfile("Yetişkin", {{"adult", true}});
    AppState &app = startWatching(grown);
    ASSERT_TRUE(Catalog::adultAllowed);
    const QString user = *awaitTask(app.userToken());
    const struct {
        QJsonObject change; // made elsewhere, then the "profiles" reload
        bool switchOn;      // the service's adult switch for the profile
        bool kidsOnly;
        bool adultAllowed;
        bool extraLoaded;
    } cases[] = {
        {{{"name", "Renamed"}}, true, false, true, false},
        {{{"kids", true}}, true, true, false, true},
        {{{"kids", false}}, true, false, true, true},
        {{{"adult", false}}, false, false, false, true},
    };
    // The rows act on the same profile in order, so each starts from the state the previous row
    // left, e.g. the third row undoes the second row's kids flag.
    for (const auto &c : cases) {
        adultSwitchOn(c.switchOn);
        QJsonObject fields = c.change;
        fields.insert("id", grown);
        // The change goes straight through the API, as another device would make it, and becomes
        // visible only through loadProfiles().
        awaitTask(app.api().saveProfile(user, fields));
        const int loads = extraLoads();
        awaitTask(app.loadProfiles());
        // The compact JSON of the change labels each failure with its row.
        const QByteArray change = QJsonDocument(c.change).toJson(QJsonDocument::Compact);
        EXPECT_EQ(app.catalog()->kidsOnly, c.kidsOnly) << change.constData();
        EXPECT_EQ(Catalog::adultAllowed, c.adultAllowed) << change.constData();
        settle();
        EXPECT_EQ(extraLoads(), loads + (c.extraLoaded ? 1 : 0)) << change.constData();
        // Checked again after settle(), so the extra data that arrived late does not alter the
        // flag.
        EXPECT_EQ(Catalog::adultAllowed, c.adultAllowed) << change.constData();
    }
}

TEST_F(StateProfilesTest, DeletingTheEnteredProfileLeavesItFirst)
{
    const qint64 other = addProfile("Mert");
    AppState &app = startWatching(profile);
    // Deleting the entered profile leaves it first, so its token goes with it.
    awaitTask(app.deleteProfile(profile));
    EXPECT_FALSE(app.hasProfile());
    EXPECT_FALSE(awaitTask(secure->read(profileTokenKey())));
    ASSERT_EQ(app.profiles().size(), 1);
    EXPECT_EQ(app.profiles().first().id, other);
}

TEST_F(StateProfilesTest, ProfileRemovedElsewhereIsLeftOnReload)
{
    AppState &app = startWatching(profile);
    const QString user = *awaitTask(app.userToken());
    // The profile is removed behind the app's back; only the reload shows it.
    awaitTask(app.api().deleteProfile(user, profile, std::nullopt));
    awaitTask(app.loadProfiles());
    EXPECT_FALSE(app.hasProfile());
    EXPECT_FALSE(app.profileToken());
    // The constructor's profile was the only one, so the list ends empty.
    EXPECT_TRUE(app.profiles().isEmpty());
}

TEST_F(StateProfilesTest, ReloadOfAnAccountSignedOutMeanwhileIsDropped)
{
    const qint64 other = service.addAccount("mert", "mert@example.com", "secret2");
    const qint64 his = service.addProfile(other, {{"name", "Mert"}, {"kids", false}, {"adult", false}});
    AppState &app = startWatching(profile);
    // A "profiles" message of the first account, its reload still under way at the switch.
    service.holdNextAnswer("GET", "/profiles");
    // The first account's reload is started but not awaited, and the service holds its answer.
    RunningTask<void> reloading(app.loadProfiles());
    ASSERT_TRUE(waitUntil([&] { return service.heldCount() == 1; }));
    awaitTask(app.logout());
    awaitTask(app.login("mert", "secret2"));
    select(his);
    // The held answer of the previous account arrives after the switch and must not replace Mert's
    // profile list.
    service.releaseHeld();
    reloading.result();
    settle();
    ASSERT_TRUE(app.hasProfile());
    EXPECT_EQ(app.profileId(), his);
    ASSERT_EQ(app.profiles().size(), 1);
    EXPECT_EQ(app.profiles().first().name, "Mert");
}

TEST_F(StateProfilesTest, AProfileChosenAsTheAccountSignsOutIsNeitherStoredNorEntered)
{
    AppState &app = startSignedIn();
    service.holdNextAnswer("POST", "/profiles/select");
    // The selection is started and held at the service while the account signs out.
    RunningTask<void> selecting(app.selectProfile(profileRecord(profile)));
    ASSERT_TRUE(waitUntil([&] { return service.heldCount() == 1; }));
    awaitTask(app.logout());
    service.releaseHeld();
    selecting.result();
    settle();
    EXPECT_FALSE(app.hasProfile());
    EXPECT_FALSE(app.profileToken());
    // Neither the signed-out account's keys nor those of user 0 may hold a token or id, since no
    // account is current after the sign-out.
    for (const qint64 user : {qint64(0), account}) {
        EXPECT_FALSE(awaitTask(secure->read(QStringLiteral("ptok_%1").arg(user)))) << user;
        EXPECT_FALSE(prefs->getInt(QStringLiteral("pid_%1").arg(user))) << user;
    }
}

TEST_F(StateProfilesTest, ProfileChoicesComeFromTheService)
{
    service.setProfileChoices({QJsonObject{{"key", "p9"}, {"url", "http://img/p9.png"}}}, {"#112233"}, 5);
    AppState &app = startSignedIn();
    // The limit, colours and avatars are taken from the service's reply.
    EXPECT_EQ(app.maxProfiles(), 5);
    EXPECT_EQ(app.colors(), QStringList{"#112233"});
    ASSERT_EQ(app.avatars().size(), 1);
    EXPECT_EQ(app.avatars().first(), (QPair<QString, QString>{"p9", "http://img/p9.png"}));
}

TEST_F(StateProfilesTest, GuestKeepsItsOneProfile)
{
    AppState &app = start();
    // A guest start on a line of the viewer's own, at a local address.
    awaitTask(app.startWithLine(xtreamFields("http://127.0.0.1:9")));
    awaitTask(app.loadProfiles());
    ASSERT_EQ(app.profiles().size(), 1);
    // The guest's single profile is built locally from translated names and fixed avatar and
    // colour, and no /profiles request is made.
    EXPECT_EQ(app.profile()->name, L::t("guest_profile"));
    EXPECT_EQ(app.profile()->avatarKey, "p1");
    EXPECT_EQ(app.profile()->color, "#ffc21a");
    EXPECT_EQ(app.session()->user.username, L::t("guest_name"));
    EXPECT_EQ(requests("/profiles"), 0);
}

TEST_F(StateProfilesTest, AdultListIsFetchedOnlyForANewVersion)
{
    // Version "7" of the list holds "film" under the first list and "dizi" under the second; the
    // extra payload below announces the same version.
    service.setAdultList("7", {"film"}, {"dizi"});
    service.setWebExtra({{"hero", QJsonArray()},
                         {"live", QJsonObject{{"top", QJsonArray()}, {"shots", QJsonObject()}}},
                         {"adult", QJsonObject{{"on", false}, {"v", "7"}}}});
    AppState &app = startWatching(profile);
    EXPECT_EQ(requests("/webtv/adult"), 1);
    // Entries of the two lists are stored with the prefixes "m:" and "s:".
    EXPECT_EQ(Catalog::adultSet, (QSet<QString>{"m:film", "s:dizi"}));
    EXPECT_EQ(prefs->getString("adult_v"), "7");
    // After clearing the set, an extra load with the same version sends no new request, yet the
    // set is filled again from what the first fetch kept.
    Catalog::adultSet.clear();
    awaitTask(app.loadExtra());
    EXPECT_EQ(requests("/webtv/adult"), 1);
    EXPECT_EQ(Catalog::adultSet, (QSet<QString>{"m:film", "s:dizi"}));
}

} // namespace
} // namespace zelto::testing
