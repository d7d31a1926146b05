/*
 * Tests the JSON reading and writing rules of the service records and the `read::` helpers.
 * Missing or null keys take defaults, and only the literal `true` sets a flag. Numbers truncate
 * toward zero, and scalars are turned into text where text is expected. A key whose value has the
 * wrong type throws `DecodeError`. In some lists, such as avatars, hero items, busy streams and
 * search hits, elements of the wrong kind are skipped, while non-object profiles or subscriptions
 * fail the read. Written forms carry fixed key sets and read back equal, and `PrintTo` makes gtest
 * print `Subscription` and `Profile` as compact JSON.
 */
#include "service/readers.h"
#include "service/records/records.h"
#include "support/json_read.h"

#include <QJsonDocument>
#include <functional>
#include <gtest/gtest.h>

namespace zelto {

// Readable failures: a record prints as its written form.
void PrintTo(const Subscription &line, std::ostream *out)
{
    *out << QJsonDocument(line.toJson()).toJson(QJsonDocument::Compact).toStdString();
}
// Placed in the records' namespace so that gtest finds it through argument-dependent lookup.
void PrintTo(const Profile &profile, std::ostream *out)
{
    *out << QJsonDocument(profile.toJson()).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace zelto

using namespace zelto;

namespace {

// A parse error is reported as a failed expectation showing the text, but the function still
// returns the document's object, so the case carries on.
QJsonObject json(const char *text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    return document.object();
}

// Starts from a default `Subscription`, so each expected value names only the fields that differ
// from the defaults.
Subscription line(const std::function<void(Subscription &)> &change)
{
    Subscription out;
    change(out);
    return out;
}

struct LineCase {
    const char *name;
    const char *json;
    Subscription expected;
};

TEST(Subscription, ReadsEachFieldByTheRecordRules)
{
    // The zoned case below, 12:00 at +03:00, is 09:00 UTC, which is the instant built here.
    const QDateTime march = QDateTime(QDate(2025, 3, 1), QTime(9, 0), Qt::UTC);
    const LineCase cases[] = {
        {"every key missing", "{}", Subscription{}},
        {"nulls take the defaults", R"({"label":null,"status":null,"days_left":null,"xtream":null,"screens":null})",
         Subscription{}},
        {"m3u address dropped for another kind", R"({"ext":"xtream","m3u_url":"http://p/list.m3u"})",
         line([](auto &l) { l.ext = "xtream"; })},
        {"m3u address kept for an m3u line", R"({"ext":"m3u","m3u_url":"http://p/list.m3u"})", line([](auto &l) {
             // `m3u_url` is kept only when `ext` is m3u. The previous case drops it for an xtream
             // line.
             l.ext = "m3u";
             l.m3uUrl = "http://p/list.m3u";
         })},
        {"trial only for the literal true", R"({"is_trial":1})", Subscription{}},
        {"trial text is no flag", R"({"is_trial":"true"})", Subscription{}},
        {"trial true", R"({"is_trial":true})", line([](auto &l) { l.isTrial = true; })},
        {"server loses every trailing slash, texts take text forms",
         R"({"xtream":{"server":"http://p:8080///","username":"u","password":1234}})", line([](auto &l) {
             // All three trailing slashes are removed, not just one, and the numeric password 1234
             // becomes the text "1234".
             l.xtream = {"http://p:8080", "u", "1234"};
         })},
        {"an expiry that is no date-time is none", R"({"expires_at":"soon","label":"Gold"})",
         line([](auto &l) { l.label = "Gold"; })},
        {"an expiry with a zone reads as the same instant", R"({"expires_at":"2025-03-01T12:00:00+03:00"})",
         line([&](auto &l) { l.expiresAt = march; })},
        {"numbers truncate toward zero", R"({"id":7.9,"screens":2.9,"days_left":-3.5,"max_connections":0})",
         line([](auto &l) {
             // -3.5 becomes -3, not -4, so reading truncates toward zero instead of flooring. A
             // `max_connections` of 0 stays set, unlike a missing key, which is written back as
             // null.
             l.id = 7;
             l.screens = 2;
             l.daysLeft = -3;
             l.maxConnections = 0;
         })},
        {"ids beyond 32 bits survive", R"({"id":9007199254740000})", line([](auto &l) { l.id = 9007199254740000; })},
        {"a mag line", R"({"ext":"mag","portal":"http://portal/c/","mac":"00:1A:79:00:00:01","epg_url":"x"})",
         line([](auto &l) {
             // The portal keeps its trailing slash. Only the xtream server loses it.
             l.ext = "mag";
             l.portal = "http://portal/c/";
             l.mac = "00:1A:79:00:00:01";
             l.epgUrl = "x";
         })},
    };
    // Compared with the record's `==`, and `PrintTo` shows both sides as JSON when they differ.
    for (const LineCase &c : cases)
        EXPECT_EQ(Subscription::fromJson(json(c.json)), c.expected) << c.name;
}

// A numeric string is not read as a number, a boolean is not read as a count, and an array is not
// read as an object. Each of these fails the whole record.
TEST(Subscription, ValueOfTheWrongTypeFailsTheRecord)
{
    for (const char *text : {R"({"screens":"2"})", R"({"id":"7"})", R"({"days_left":true})", R"({"xtream":[]})",
                             R"({"max_connections":{}})"})
        EXPECT_THROW(Subscription::fromJson(json(text)), DecodeError) << text;
}

// `active` requires a status of exactly "active", since the check is case sensitive, plus the
// source the line's kind plays from. With no `ext`, or with xtream, that source is the server and
// username. An m3u line needs its address, and xtream data does not count for it. A mag line needs
// both portal and mac.
TEST(Subscription, ActiveNeedsStatusAndWhatTheKindPlaysFrom)
{
    const struct {
        const char *json;
        bool active;
    } cases[] = {
        {R"({"status":"active","xtream":{"server":"http://p","username":"u"}})", true},
        {R"({"status":"Active","xtream":{"server":"http://p","username":"u"}})", false},
        {R"({"xtream":{"server":"http://p","username":"u"}})", false},
        {R"({"status":"active","xtream":{"username":"u"}})", false},
        {R"({"status":"active","xtream":{"server":"http://p"}})", false},
        {R"({"status":"active","ext":"m3u","m3u_url":"http://p/a.m3u"})", true},
        {R"({"status":"active","ext":"m3u","xtream":{"server":"http://p","username":"u"}})", false},
        {R"({"status":"active","ext":"mag","portal":"http://p/c/","mac":"00:1A:79:00:00:01"})", true},
        {R"({"status":"active","ext":"mag","portal":"http://p/c/"})", false},
        {R"({"status":"active","ext":"xtream","xtream":{"server":"http://p","username":"u"}})", true},
    };
    for (const auto &c : cases) {
        const Subscription line = Subscription::fromJson(json(c.json));
        EXPECT_EQ(line.active(), c.active) << c.json;
    }
    // `isExt` is true once `ext` is set, and false for a default line.
    EXPECT_TRUE(Subscription::fromJson(json(R"({"ext":"m3u"})")).isExt());
    EXPECT_FALSE(Subscription{}.isExt());
}

TEST(Subscription, WrittenFormReadsBackTheSameLine)
{
    // Covers all three kinds, negative ids, an expiry with milliseconds, and an expiry with no
    // zone and a space separator.
    const Subscription lines[] = {
        Subscription::fromJson(json(R"({"id":-2,"label":"Home","status":"active","is_trial":true,
            "expires_at":"2025-01-02T10:00:00.250Z","days_left":12,"screens":3,"max_connections":5,
            "ext":"m3u","m3u_url":"http://p/a.m3u","epg_url":"http://p/guide.xml.gz"})")),
        Subscription::fromJson(json(R"({"id":-1,"expires_at":"2025-01-02 10:00:00",
            "ext":"xtream","xtream":{"server":"http://p:8080","username":"u","password":"p w"}})")),
        Subscription::fromJson(json(R"({"id":-3,"ext":"mag","portal":"http://p/c/","mac":"00:1A:79:00:00:01"})")),
    };
    for (const Subscription &line : lines)
        EXPECT_EQ(Subscription::fromJson(line.toJson()), line);
}

TEST(Subscription, WrittenFormHasItsFourteenKeysAndTimeText)
{
    // `QJsonObject::keys` returns sorted keys, so the fourteen expected names are sorted before
    // the comparison.
    const QJsonObject written = Subscription::fromJson(json(R"({"expires_at":"2025-01-02T10:00:00Z"})")).toJson();
    const QStringList keys{"id",      "label",           "status", "is_trial", "expires_at", "days_left",
                           "screens", "max_connections", "xtream", "ext",      "m3u_url",    "portal",
                           "mac",     "epg_url"};
    QStringList sortedKeys = keys;
    sortedKeys.sort();
    EXPECT_EQ(written.keys(), sortedKeys);
    // A UTC time is written with milliseconds and a Z suffix. A time read without a zone is
    // written without one.
    EXPECT_EQ(written.value("expires_at"), "2025-01-02T10:00:00.000Z");
    EXPECT_EQ(written.value("xtream").toObject().keys(), QStringList({"password", "server", "username"}));

    const QJsonObject local = Subscription::fromJson(json(R"({"expires_at":"2025-01-02T10:00:00"})")).toJson();
    EXPECT_EQ(local.value("expires_at"), "2025-01-02T10:00:00.000");
    // When no value is set, the expiry, days left and connection limit are each written as null.
    const QJsonObject none = Subscription{}.toJson();
    for (const char *key : {"expires_at", "days_left", "max_connections"})
        EXPECT_TRUE(none.value(key).isNull()) << key;
}

TEST(Profile, ReadsWithDefaultsAndWritesItsNineKeys)
{
    // Empty input reads as the default profile, with a default colour and no line id.
    const Profile empty = Profile::fromJson({});
    EXPECT_EQ(empty, Profile{});
    EXPECT_EQ(empty.color, "#ffc21a");
    EXPECT_FALSE(empty.subId);

    const Profile full = Profile::fromJson(json(R"({"id":4,"name":"Çocuk","avatar":"http://i/p2.png",
        "avatar_key":"p2","color":"#e50914","kids":true,"locked":1,"adult":true,"sub_id":17})"));
    EXPECT_EQ(full.name, "Çocuk");
    EXPECT_TRUE(full.kids);
    EXPECT_FALSE(full.locked); // only the literal true is a flag
    EXPECT_EQ(full.subId, 17);
    // Reading back the written form gives an equal profile, and that form has exactly nine keys.
    EXPECT_EQ(Profile::fromJson(full.toJson()), full);
    EXPECT_EQ(full.toJson().keys(),
              QStringList({"adult", "avatar", "avatar_key", "color", "id", "kids", "locked", "name", "sub_id"}));
    EXPECT_TRUE(empty.toJson().value("sub_id").isNull());
    // A line id given as text fails the profile.
    EXPECT_THROW(Profile::fromJson(json(R"({"sub_id":"17"})")), DecodeError);
}

TEST(ProfileList, ReadsChoicesAndTheLimit)
{
    // The non-object avatar 5 is skipped, and the numeric key 2 becomes "2" with an empty url.
    // Colour numbers become text, and `max` is 3 when absent.
    const ProfileList list = read::profileList(json(R"({"profiles":[{"id":1,"name":"A"},{"id":2}],
        "avatars":[{"key":"p1","url":"http://i/p1.png"},5,{"key":2}],"colors":["#ffffff",3]})"));
    ASSERT_EQ(list.profiles.size(), 2);
    EXPECT_EQ(list.profiles[0].name, "A");
    EXPECT_EQ(list.avatars, (QList<QPair<QString, QString>>{{"p1", "http://i/p1.png"}, {"2", ""}}));
    EXPECT_EQ(list.colors, QStringList({"#ffffff", "3"}));
    EXPECT_EQ(list.max, 3);
    EXPECT_EQ(read::profileList(json(R"({"max":5})")).max, 5);
    // A non-object profile entry fails the whole list, unlike a bad avatar.
    EXPECT_THROW(read::profileList(json(R"({"profiles":[{"id":1},"x"]})")), DecodeError);
}

TEST(Session, ReadsTheSignInReply)
{
    // The refresh token stays unset only when none was sent and none came back. It keeps the sent
    // value if the reply has none, and takes the reply's value when the reply has one.
    const Session bare = read::session(json(R"({"user":{"id":3,"username":"ayse"}})"), std::nullopt);
    EXPECT_EQ(bare.user, (UserInfo{3, "ayse", ""}));
    EXPECT_TRUE(bare.subscriptions.isEmpty());
    EXPECT_EQ(bare.userToken, "");
    EXPECT_FALSE(bare.refreshToken);

    const Session kept = read::session(json(R"({"user":{},"user_token":"ut"})"), QString("rt-sent"));
    EXPECT_EQ(kept.refreshToken, "rt-sent");
    const Session rotated =
        read::session(json(R"({"user":{},"refresh_token":"rt-new","subscriptions":[{"id":9}]})"), QString("rt-sent"));
    EXPECT_EQ(rotated.refreshToken, "rt-new");
    ASSERT_EQ(rotated.subscriptions.size(), 1);
    EXPECT_EQ(rotated.subscriptions[0].id, 9);

    // A missing `user`, a `user` that is not an object, or a non-object subscription each fail the
    // sign-in reply.
    for (const char *text : {R"({"user_token":"ut"})", R"({"user":[]})", R"({"user":{},"subscriptions":[7]})"})
        EXPECT_THROW(read::session(json(text), std::nullopt), DecodeError) << text;
}

TEST(WebExtra, ReadsFeaturedContent)
{
    // The non-object hero entry 3 is skipped. `top` keeps only arrays, turning their elements into
    // text, so "x" is dropped and [7] becomes {"7"}. Shot values and the adult version become
    // text, and `live` as an array fails the read.
    const WebExtra extra = WebExtra::fromJson(json(R"({"hero":[{"k":"series","id":5,"n":"Dizi"},3],
        "live":{"top":[["show tv","show"],"x",[7]],"shots":{"show tv":"http://s/1.jpg","trt":2}},
        "adult":{"on":true,"v":12}})"));
    ASSERT_EQ(extra.hero.size(), 1);
    EXPECT_EQ(extra.hero[0].value("n"), "Dizi");
    EXPECT_EQ(extra.top, (QList<QStringList>{{"show tv", "show"}, {"7"}}));
    EXPECT_EQ(extra.shots.value("show tv"), "http://s/1.jpg");
    EXPECT_EQ(extra.shots.value("trt"), "2");
    EXPECT_TRUE(extra.adultOn);
    EXPECT_EQ(extra.adultV, "12");

    EXPECT_EQ(WebExtra::fromJson({}), WebExtra{});
    EXPECT_FALSE(WebExtra::fromJson(json(R"({"adult":{"on":1}})")).adultOn);
    EXPECT_THROW(WebExtra::fromJson(json(R"({"live":[]})")), DecodeError);
}

TEST(AppRelease, ReadsTheReleaseWithALowerCaseDigest)
{
    // The digest is lower-cased, and the other fields are kept as given.
    const AppRelease release = AppRelease::fromJson(json(R"({"version":"1.3.0","url":"https://d/setup.exe",
        "sha256":"ABCDEF0123","notes":"Yeni","build":22,"size":1048576,"force":true})"));
    EXPECT_EQ(release, (AppRelease{"1.3.0", "https://d/setup.exe", "abcdef0123", "Yeni", 22, 1048576, true}));
    EXPECT_EQ(AppRelease::fromJson({}), AppRelease{});
}

TEST(ScreenBusy, ReadsTheBusyStreams)
{
    // The non-object entry 3 is skipped, while the empty object yields a stream with empty fields.
    // The screen count defaults to 1 when absent.
    const ScreenBusy refusal =
        ScreenBusy::fromJson(json(R"({"ok":false,"busy":[{"profile":"Anne","device":"tv","title":"Haber"},3,{}]})"));
    EXPECT_EQ(refusal.busy, (QList<BusyStream>{{"Anne", "tv", "Haber"}, {"", "", ""}}));
    EXPECT_EQ(refusal.screens, 1);
    EXPECT_EQ(ScreenBusy::fromJson(json(R"({"busy":[],"screens":2})")).screens, 2);
}

TEST(ServiceReplies, ReadSearchHitsAndTheAdultList)
{
    // "x" is skipped. A hit without a kind reads as vod, the id 2.0 becomes 2 and the rating 7.5
    // becomes the text "7.5".
    const QList<SearchHit> hits = read::searchHits(
        json(R"({"items":[{"id":5},"x",{"kind":"series","id":2.0,"name":"N","icon":"I","rating":7.5}]})"));
    EXPECT_EQ(hits, (QList<SearchHit>{{"vod", 5, "", "", ""}, {"series", 2, "N", "I", "7.5"}}));

    // Titles are gathered into one set, each prefixed with its list's letter and converted to
    // text, so 1 from the m list becomes "m:1".
    const AdultList adult = read::adultList(json(R"({"v":3,"m":[1,"a"],"s":["b"]})"));
    EXPECT_EQ(adult.version, "3");
    EXPECT_EQ(adult.titles, (QSet<QString>{"m:1", "m:a", "s:b"}));
}

} // namespace
