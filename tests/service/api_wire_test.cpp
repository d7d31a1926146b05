/*
 * Pins the exact HTTP form of each API call: method, path under `FakeService::apiPath`, raw query
 * text, service headers and JSON body. Each case wraps its call in `ignoringFailure`, because the
 * fake refuses the made-up tokens and only the recorded request matters. `serviceHeaders` keeps
 * only the headers named in `ours` and compares them with `expectedHeaders`. That function builds
 * four fixed headers and adds the user and profile tokens only when the case sets them. A second
 * test decodes the queries again to show that values with reserved characters arrive as one value.
 */
#include "service_fixture.h"

#include <QJsonDocument>
#include <functional>

using namespace zelto;
using namespace zelto::testing;

namespace {

// Made-up tokens that the fake does not accept, so each call fails after its request has been
// recorded.
const QString userToken = "user-token.1";
const QString profileToken = "profile-token.1";
// Only these header names are compared, and the match ignores case. Any other header the HTTP
// stack adds is left out of the comparison.
const QByteArray ours[] = {"Authorization", "Content-Type", "Accept", "User-Agent", "X-User-Token", "X-Profile-Token"};

using Call = std::function<QCoro::Task<void>(ZeltoApi &)>;

// The wire is what counts here; the fake refuses these made-up tokens.
template <typename T> QCoro::Task<void> ignoringFailure(QCoro::Task<T> task)
{
    // Every exception is swallowed, so a refused call still counts as sent.
    try {
        co_await std::move(task);
    } catch (...) {
    }
}

// A lambda cannot deduce the `std::function` parameter, so each case names `T` explicitly, as in
// `call<Session>`.
template <typename T> Call call(std::function<QCoro::Task<T>(ZeltoApi &)> operation)
{
    return [operation](ZeltoApi &api) { return ignoringFailure(operation(api)); };
}

// An unset `user` or `profile` means that header must be absent, while an empty string means the
// header is sent with an empty value. A null `body` means the request body must be empty.
struct WireCase {
    const char *name;
    Call send;
    QByteArray method;
    QByteArray endpoint;
    QByteArray query;
    std::optional<QString> user;
    std::optional<QString> profile;
    const char *body; // JSON; nullptr for none
};

// Authorization always carries the fixed access token as a Bearer value. The user and profile
// tokens travel in their own headers after the four fixed ones, in the order this list is
// compared.
HttpHeaders expectedHeaders(const WireCase &c)
{
    HttpHeaders headers{{"Authorization", "Bearer " + FakeService::accessToken.toUtf8()},
                        {"Content-Type", "application/json"},
                        {"Accept", "application/json"},
                        {"User-Agent", "ZeltoTV-App/1.2.10"}};
    if (c.user)
        headers.append({"X-User-Token", c.user->toUtf8()});
    if (c.profile)
        headers.append({"X-Profile-Token", c.profile->toUtf8()});
    return headers;
}

// The outer loop runs over the request's headers, so the result keeps the order in which they were
// sent. A header sent twice appears twice and fails the comparison.
HttpHeaders serviceHeaders(const RecordedRequest &request)
{
    HttpHeaders found;
    for (const auto &header : request.headers)
        for (const QByteArray &name : ours)
            if (header.first.compare(name, Qt::CaseInsensitive) == 0)
                found.append(header);
    return found;
}

// Queries are compared as raw text, so the encoding is fixed: space becomes %20, & becomes %26, =
// becomes %3D, + becomes %2B, # becomes %23, : becomes %3A, and non-ASCII characters become their
// UTF-8 bytes, each percent-encoded. A clip always sends peek=1, with kind s for a series and m
// otherwise.
QList<WireCase> cases()
{
    const QJsonObject registration{{"username", "ayse"}, {"email", "a@example.com"}, {"password", "p&ss"},
                                   {"country", "TR"},    {"phone", "+90 555"},       {"terms", true},
                                   {"lang", "tr"}};
    const QJsonObject profileFields{{"id", 4}, {"name", "Çocuk"}, {"kids", true}, {"pin_clear", 1}};
    const QJsonObject lineFields{{"kind", "xtream"}, {"label", "Ev"},   {"server", "http://p:8080"},
                                 {"username", "u"},  {"password", "p"}, {"mac", ""},
                                 {"epg", ""}};
    const QJsonObject lineReport{{"status", "Active"}, {"exp_date", 1790000000}, {"max_connections", 2}};
    const QJsonObject heat{{"kind", "m"}, {"id", 42}, {"host", "cdn.example"}, {"bin", 3}, {"img", "iVBORw0="}};
    // The changes are sent as an `items` array in the given order. A key mapped to null is sent
    // with `"v":null`, which marks it as removed.
    const DataChanges changes{{"pp_fav_17_live", QJsonArray{1}}, {"pp_cat_17_hide_live", QJsonValue::Null}};
    const QString screenToken = "0123456789abcdef01234567";
    // `login` leaves out `otp` when the code is empty, and `selectProfile` sends `"pin":null`
    // without a PIN. Line update and line status put the id beside the given fields. `appRelease`
    // adds platform=windows, while the maintenance probe sends no query to the same path.
    return {
        {"sign-in without a code sends no otp",
         call<Session>([](ZeltoApi &api) { return api.login("ayse", "p&ss", ""); }),
         "POST",
         "/auth/login",
         "",
         {},
         {},
         R"({"login":"ayse","password":"p&ss"})"},
        {"sign-in with a code",
         call<Session>([](ZeltoApi &api) { return api.login("ayse", "p&ss", "123456"); }),
         "POST",
         "/auth/login",
         "",
         {},
         {},
         R"({"login":"ayse","password":"p&ss","otp":"123456"})"},
        {"registration sends the fields unchanged",
         call<RegisterResult>([=](ZeltoApi &api) { return api.registerAccount(registration); }),
         "POST",
         "/auth/register",
         "",
         {},
         {},
         R"({"username":"ayse","email":"a@example.com","password":"p&ss","country":"TR","phone":"+90 555",
             "terms":true,"lang":"tr"})"},
        {"refresh",
         call<Session>([](ZeltoApi &api) { return api.refresh("rt-1"); }),
         "POST",
         "/auth/refresh",
         "",
         {},
         {},
         R"({"refresh_token":"rt-1"})"},
        {"profiles",
         call<ProfileList>([](ZeltoApi &api) { return api.profiles(userToken); }),
         "GET",
         "/profiles",
         "",
         userToken,
         {},
         nullptr},
        {"an empty user token is still sent",
         call<ProfileList>([](ZeltoApi &api) { return api.profiles(""); }),
         "GET",
         "/profiles",
         "",
         QString(""),
         {},
         nullptr},
        {"profile selection with a PIN",
         call<QString>([](ZeltoApi &api) { return api.selectProfile(userToken, 4, QString("0420")); }),
         "POST",
         "/profiles/select",
         "",
         userToken,
         {},
         R"({"id":4,"pin":"0420"})"},
        {"profile selection without a PIN sends null",
         call<QString>([](ZeltoApi &api) { return api.selectProfile(userToken, 4, std::nullopt); }),
         "POST",
         "/profiles/select",
         "",
         userToken,
         {},
         R"({"id":4,"pin":null})"},
        {"profile save sends the fields unchanged",
         call<Profile>([=](ZeltoApi &api) { return api.saveProfile(userToken, profileFields); }),
         "POST",
         "/profiles",
         "",
         userToken,
         {},
         R"({"id":4,"name":"Çocuk","kids":true,"pin_clear":1})"},
        {"profile deletion",
         call<void>([](ZeltoApi &api) { return api.deleteProfile(userToken, 4, QString("0420")); }),
         "POST",
         "/profiles/delete",
         "",
         userToken,
         {},
         R"({"id":4,"pin":"0420"})"},
        {"profile data of a line",
         call<QJsonObject>([](ZeltoApi &api) { return api.profileData(userToken, profileToken, 17); }), "GET",
         "/profiles/data", "sub=17", userToken, profileToken, nullptr},
        {"profile data changes in order, a removed key as null",
         call<void>([=](ZeltoApi &api) { return api.saveProfileData(userToken, profileToken, changes); }), "POST",
         "/profiles/data", "", userToken, profileToken,
         R"({"items":[{"k":"pp_fav_17_live","v":[1]},{"k":"pp_cat_17_hide_live","v":null}]})"},
        {"featured content", call<WebExtra>([](ZeltoApi &api) { return api.webtvExtra(userToken, profileToken); }),
         "GET", "/webtv/extra", "", userToken, profileToken, nullptr},
        {"adult list",
         call<AdultList>([](ZeltoApi &api) { return api.webtvAdult(userToken); }),
         "GET",
         "/webtv/adult",
         "",
         userToken,
         {},
         nullptr},
        {"movie clip with an encoded name",
         call<std::optional<QString>>([](ZeltoApi &api) { return api.clip(userToken, 42, "Kuzey & Güney+#1", false); }),
         "GET",
         "/webtv/clip",
         "peek=1&kind=m&id=42&name=Kuzey%20%26%20G%C3%BCney%2B%231",
         userToken,
         {},
         nullptr},
        {"series clip",
         call<std::optional<QString>>([](ZeltoApi &api) { return api.clip(userToken, 7, "Dizi", true); }),
         "GET",
         "/webtv/clip",
         "peek=1&kind=s&id=7&name=Dizi",
         userToken,
         {},
         nullptr},
        {"viewing report",
         call<void>([](ZeltoApi &api) { return api.watched(userToken, "live", "TRT 1", "http://i/1.png", 7); }),
         "POST",
         "/webtv/watched",
         "",
         userToken,
         {},
         R"({"kind":"live","name":"TRT 1","icon":"http://i/1.png","id":7})"},
        {"search with an encoded query",
         call<QList<SearchHit>>([](ZeltoApi &api) { return api.search(userToken, "a&b=c+d #e"); }),
         "GET",
         "/webtv/search",
         "q=a%26b%3Dc%2Bd%20%23e",
         userToken,
         {},
         nullptr},
        {"realtime configuration",
         call<QJsonObject>([](ZeltoApi &api) { return api.rtConfig(userToken); }),
         "GET",
         "/rt",
         "",
         userToken,
         {},
         nullptr},
        {"line add sends the fields unchanged",
         call<QList<Subscription>>([=](ZeltoApi &api) { return api.lineAdd(userToken, lineFields); }),
         "POST",
         "/lines",
         "",
         userToken,
         {},
         R"({"kind":"xtream","label":"Ev","server":"http://p:8080","username":"u","password":"p","mac":"","epg":""})"},
        {"line update adds the id",
         call<QList<Subscription>>([=](ZeltoApi &api) { return api.lineUpdate(userToken, 21, lineFields); }),
         "POST",
         "/lines/update",
         "",
         userToken,
         {},
         R"({"id":21,"kind":"xtream","label":"Ev","server":"http://p:8080","username":"u","password":"p","mac":"",
             "epg":""})"},
        {"line delete",
         call<QList<Subscription>>([](ZeltoApi &api) { return api.lineDelete(userToken, 21); }),
         "POST",
         "/lines/delete",
         "",
         userToken,
         {},
         R"({"id":21})"},
        {"line status adds the id",
         call<void>([=](ZeltoApi &api) { return api.lineStatus(userToken, 21, lineReport); }),
         "POST",
         "/lines/status",
         "",
         userToken,
         {},
         R"({"id":21,"status":"Active","exp_date":1790000000,"max_connections":2})"},
        {"account deletion",
         call<void>([](ZeltoApi &api) { return api.deleteAccount(userToken, "p&ss"); }),
         "POST",
         "/account/delete",
         "",
         userToken,
         {},
         R"({"password":"p&ss"})"},
        {"heat with an encoded host",
         call<QJsonObject>([](ZeltoApi &api) { return api.vodHeat(userToken, "e", 42, "cdn.example:8080&x=1"); }),
         "GET",
         "/vod/heat",
         "kind=e&id=42&host=cdn.example%3A8080%26x%3D1",
         userToken,
         {},
         nullptr},
        {"heat upload sends the body unchanged",
         call<void>([=](ZeltoApi &api) { return api.vodHeatAdd(userToken, heat); }),
         "POST",
         "/vod/heat",
         "",
         userToken,
         {},
         R"({"kind":"m","id":42,"host":"cdn.example","bin":3,"img":"iVBORw0="})"},
        {"slot claim", call<void>([=](ZeltoApi &api) {
             // A claim sends `force` true and its title. The release case below shows the
             // defaults, an empty title and `force` false, and both bodies report the device as
             // `windows`.
             return api.screen(userToken, profileToken, "claim", 17, screenToken, "Haber", true);
         }),
         "POST", "/screen", "", userToken, profileToken,
         R"({"sub":17,"op":"claim","token":"0123456789abcdef01234567","title":"Haber","force":true,"device":"windows"})"},
        {"slot release with the defaults",
         call<void>([=](ZeltoApi &api) { return api.screen(userToken, profileToken, "release", 17, screenToken); }),
         "POST", "/screen", "", userToken, profileToken,
         R"({"sub":17,"op":"release","token":"0123456789abcdef01234567","title":"","force":false,"device":"windows"})"},
        {"release query",
         call<std::optional<AppRelease>>([](ZeltoApi &api) { return api.appRelease(); }),
         "GET",
         "/app/version",
         "platform=windows",
         {},
         {},
         nullptr},
        {"maintenance probe",
         call<bool>([](ZeltoApi &api) { return api.stillMaintenance(); }),
         "GET",
         "/app/version",
         "",
         {},
         {},
         nullptr},
    };
}

// No setup of its own: each case relies only on the recorded requests of the base fixture's fake.
class Wire : public ServiceTest
{
};

TEST_F(Wire, EveryEndpointSendsItsPathQueryHeadersAndBody)
{
    for (const WireCase &c : cases()) {
        SCOPED_TRACE(c.name);
        // Clearing before each case lets the size check prove that the call sent exactly one
        // request, with no retry or follow-up after the fake's refusal.
        fake.http().clearRequests();
        awaitTask(c.send(api));
        ASSERT_EQ(fake.http().requests().size(), 1);
        const RecordedRequest &request = fake.http().requests().first();
        EXPECT_EQ(request.method, c.method);
        // Each endpoint path sits under the fake's API prefix.
        EXPECT_EQ(request.path, FakeService::apiPath + c.endpoint);
        EXPECT_EQ(request.rawQuery, c.query);
        EXPECT_EQ(serviceHeaders(request), expectedHeaders(c));
        // Bodies are compared as parsed objects, so key order and spacing do not matter but every
        // key and value must match. The raw body is printed on a mismatch.
        if (c.body)
            EXPECT_EQ(QJsonDocument::fromJson(request.body).object(), QJsonDocument::fromJson(c.body).object())
                << request.body.toStdString();
        else
            EXPECT_TRUE(request.body.isEmpty());
    }
}

TEST_F(Wire, EncodedValuesArriveWhole)
{
    // The test expects only these two requests to be recorded, in the order they were made.
    awaitTask(ignoringFailure(api.search(userToken, "a&b=c+d #e")));
    awaitTask(ignoringFailure(api.clip(userToken, 1, "x&kind=s", false)));
    const QList<RecordedRequest> requests = fake.http().requests();
    ASSERT_EQ(requests.size(), 2);
    // Decoding yields a single pair whose value is whole, so the &, =, + and # inside it neither
    // split the query nor changed the value.
    EXPECT_EQ(requests[0].queryItems(), (QList<QPair<QString, QString>>{{"q", "a&b=c+d #e"}}));
    // A name that contains "&kind=s" stays inside `name`, and the real `kind` of a movie remains
    // m.
    EXPECT_EQ(requests[1].queryValue("name"), "x&kind=s");
    EXPECT_EQ(requests[1].queryValue("kind"), "m");
}

} // namespace
