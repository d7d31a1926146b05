// The service's reply decoder and record readers on any body: a reply is accepted only when its
// "ok" is true and otherwise fails with the service's failure of the reply's status; records
// fail only with DecodeError; written records read back as they were.
//
// Input: a byte that picks the status, then the body.
#include "fuzz_kit.h"
#include "service/readers.h"
#include "service/records/records.h"
#include "service/reply.h"
#include "support/json_read.h"

using namespace zelto;
using zelto::fuzz::check;

namespace {

// The status byte picks one of these nine codes by its remainder, so every input lands on a real
// status; for example, byte 20 gives 20 % 9 = 2, status 400.
constexpr int statuses[] = {200, 201, 400, 401, 403, 409, 422, 500, 503};

// Runs one record reader and lets only DecodeError pass, so any other exception reaches the fuzzer
// as a finding, while the checks inside the reader still run when it succeeds.
template <typename Read> void readOrDecodeError(Read read)
{
    try {
        read();
    } catch (const DecodeError &) {
    }
}

// Works on the raw response, so these decoders also see bodies that are not JSON objects at all.
void checkDecoders(const HttpResponse &response)
{
    bool noticed = false;
    // The callback only records that it was called; its two texts are not checked.
    reply::noticeMaintenance(response, [&](const QString &, const QString &) { noticed = true; });
    check(!noticed || response.status == 503, "only a 503 tells of maintenance");
    // The reply is either accepted with an "ok" that is true, or refused with an ApiException that
    // carries the response's own status and a non-empty error code; any other exception escapes.
    try {
        const QJsonObject accepted = reply::accepted(response);
        check(json::isTrue(accepted.value(u"ok")), "an accepted reply says ok");
    } catch (const ApiException &failure) {
        check(failure.status == response.status && !failure.error.isEmpty(), "a failure has its status and code");
    }
    try {
        reply::checkScreen(response);
    } catch (const ScreenBusy &busy) {
        // The dereference relies on ScreenBusy coming only from a body that reads as a JSON
        // object.
        check(!reply::jsonObject(response.body)->value(u"ok").toBool(), "busy only when not ok");
    }
}

void checkLines(const QJsonObject &reply)
{
    // Each line keeps its playlist address only when its extension is "m3u", has a server without
    // a trailing slash, and survives a write and a read unchanged.
    readOrDecodeError([&] {
        for (const Subscription &line : read::lines(reply)) {
            check(line.ext == QLatin1String("m3u") || line.m3uUrl.isEmpty(), "only an M3U line keeps its playlist");
            check(!line.xtream.server.endsWith(u'/'), "a server has no trailing slash");
            check(Subscription::fromJson(line.toJson()) == line, "a written line reads back the same");
        }
    });
}

void checkRecords(const QJsonObject &reply)
{
    readOrDecodeError([&] {
        // "kept" plays the refresh token already held; when the reply has no refresh_token key at
        // all, the session must carry it unchanged.
        const Session session = read::session(reply, QStringLiteral("kept"));
        if (reply.value(u"refresh_token").isUndefined())
            check(session.refreshToken == QStringLiteral("kept"), "a reply without a refresh token keeps ours");
    });
    readOrDecodeError([&] {
        for (const Profile &profile : read::profileList(reply).profiles)
            check(Profile::fromJson(profile.toJson()) == profile, "a written profile reads back the same");
    });
    // These three readers are run only to see that they succeed or fail with DecodeError; their
    // results are not checked.
    readOrDecodeError([&] { read::searchHits(reply); });
    readOrDecodeError([&] { read::adultList(reply); });
    readOrDecodeError([&] { WebExtra::fromJson(reply); });
    readOrDecodeError([&] {
        const AppRelease release = AppRelease::fromJson(reply);
        check(release.sha256 == release.sha256.toLower(), "a checksum is in lower case");
    });
    checkLines(reply);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input input(data, size);
    HttpResponse response;
    response.status = statuses[input.byte() % std::size(statuses)];
    response.body = fuzz::Input::toBytes(input.rest());
    checkDecoders(response);
    // Records are read only when the body is a JSON object; other bodies stop after the decoder
    // checks.
    if (const std::optional<QJsonObject> reply = reply::jsonObject(response.body))
        checkRecords(*reply);
    return 0;
}
