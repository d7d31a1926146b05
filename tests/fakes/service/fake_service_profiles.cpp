/*
 * Keeps profiles, their PINs and per-profile data, and serves the endpoints that list, select,
 * create, edit and delete profiles and read or write their data, plus the open profile pictures.
 * Profiles live in m_profiles by id, while each account lists its ids in order; the two are
 * changed together, which lets onProfile's handlers look a profile up with at(). Selecting a
 * profile issues the token that onProfile endpoints require. Creation goes through editProfile, so
 * a new profile takes its fields the same way an edit does.
 */
#include "fake_service.h"

#include "fake_service_replies.h"

namespace zelto::testing {

using namespace service_reply;

namespace {

QString avatarUrl(const QJsonArray &avatars, const QString &key)
{
    // Returns the url of the first avatar with this key; an unknown key gives an empty url.
    for (const QJsonValue &avatar : avatars)
        if (avatar.toObject().value("key").toString() == key)
            return avatar.toObject().value("url").toString();
    return {};
}

bool truthy(const QJsonValue &value)
{
    // True for JSON true or a non-zero number; strings such as "1" and absent values count as
    // false.
    return value.toBool() || value.toInt() != 0;
}

} // namespace

qint64 FakeService::addProfile(qint64 account, QJsonObject profile, const QString &pin)
{
    // A given id is kept and doesn't advance the shared counter; "locked" is derived from whether
    // a PIN was given, and the data map starts empty.
    const qint64 id = profile.contains("id") ? profile.value("id").toInteger() : m_nextId++;
    profile.insert("id", id);
    profile.insert("locked", !pin.isEmpty());
    m_profiles[id] = Profile{profile, pin, {}};
    m_accounts.at(account).profiles.append(id);
    return id;
}

QJsonObject FakeService::profile(qint64 profileId) const
{
    return m_profiles.at(profileId).record;
}

QString FakeService::profilePin(qint64 profileId) const
{
    return m_profiles.at(profileId).pin;
}

void FakeService::setProfileChoices(QJsonArray avatars, QJsonArray colors, int max)
{
    m_avatars = std::move(avatars);
    m_colors = std::move(colors);
    m_maxProfiles = max;
}

QJsonObject FakeService::profileData(qint64 profileId) const
{
    return m_profiles.at(profileId).data;
}

void FakeService::setProfileData(qint64 profileId, QJsonObject data)
{
    m_profiles.at(profileId).data = std::move(data);
}

QJsonObject FakeService::profileListReply(const Account &account) const
{
    QJsonArray profiles;
    // Records come in the order the account lists its profiles; "max" is the limit saveProfile
    // enforces.
    for (const qint64 id : account.profiles)
        profiles.append(m_profiles.at(id).record);
    return {{"profiles", profiles}, {"avatars", m_avatars}, {"colors", m_colors}, {"max", m_maxProfiles}};
}

void FakeService::routeProfiles()
{
    onUser("GET", "/profiles",
           [this](const RecordedRequest &, Account &account) { return ok(profileListReply(account)); });
    onUser("POST", "/profiles/select",
           [this](const RecordedRequest &request, Account &account) { return selectProfile(request, account); });
    onUser("POST", "/profiles",
           [this](const RecordedRequest &request, Account &account) { return saveProfile(request, account); });
    onUser("POST", "/profiles/delete",
           [this](const RecordedRequest &request, Account &account) { return deleteProfile(request, account); });
    onProfile("GET", "/profiles/data", [](const RecordedRequest &, Account &, Profile &profile) {
        return ok({{"data", profile.data}});
    });
    onProfile("POST", "/profiles/data", [this](const RecordedRequest &request, Account &, Profile &profile) {
        const QJsonArray items = body(request).value("items").toArray();
        // Items apply in order, so a later item for the same key wins; a null "v" removes the key.
        for (const QJsonValue &item : items) {
            const QString key = item.toObject().value("k").toString();
            const QJsonValue value = item.toObject().value("v");
            if (value.isNull())
                profile.data.remove(key);
            else
                profile.data.insert(key, value);
        }
        // The write is recorded before the signal is emitted, so a slot on profileDataChanged
        // already finds it in dataWrites.
        m_dataWrites.append({profile.record.value("id").toInteger(), items});
        emit profileDataChanged(profile.record.value("id").toInteger());
        return ok();
    });
}

void FakeService::routePictures()
{
    // A 4 by 4 grey PNG for the profile pictures /img/p1.png to /img/p8.png, open to anyone
    // as on the service's picture host.
    static const QByteArray picture = QByteArrayLiteral(
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x04\x00\x00\x00\x04"
        "\x08\x02\x00\x00\x00\x26\x93\x09\x29\x00\x00\x00\x10\x49\x44\x41\x54\x78\x9c\x63\x88\xca\xee\x81"
        "\x23\x06\xe2\x38\x00\x20\xd2\x15\x11\x57\xa9\x4b\xda\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82");
    // These routes go straight to m_http rather than through serve, so they skip the access token,
    // maintenance and scripted answers.
    for (int number = 1; number <= 8; ++number)
        m_http.route("GET", apiPath + "/img/p" + QByteArray::number(number) + ".png",
                     [](const RecordedRequest &) { return ScriptedReply::text(picture, 200, "image/png"); });
}

ScriptedReply FakeService::selectProfile(const RecordedRequest &request, Account &account)
{
    const QJsonObject fields = body(request);
    const qint64 id = fields.value("id").toInteger();
    // Only the account's own profiles can be selected; another account's profile id gets 404.
    if (!account.profiles.contains(id))
        return refuse(404, "not_found", "Profil bulunamadı");
    const Profile &profile = m_profiles.at(id);
    // A PIN is asked for only when the profile is locked.
    if (!profile.pin.isEmpty() && fields.value("pin").toString() != profile.pin)
        return refuse(403, "pin", "PIN hatalı");
    // Each selection issues a new token. Earlier ones stay good until revokeProfileTokens, and
    // stop passing onProfile's check once the profile is deleted.
    const QString token = issue("pt");
    m_profileTokens.insert(token, id);
    return ok({{"profile_token", token}});
}

ScriptedReply FakeService::saveProfile(const RecordedRequest &request, Account &account)
{
    const QJsonObject fields = body(request);
    // Any "id" makes this an edit, even an id the account doesn't have, which editProfile answers
    // with 404.
    if (fields.contains("id"))
        return editProfile(fields, account);
    // With the default limit of 3, an account with three profiles gets 422 before the name is
    // looked at.
    if (account.profiles.size() >= m_maxProfiles)
        return refuse(422, "profile_limit", QStringLiteral("En fazla %1 profil").arg(m_maxProfiles));
    if (fields.value("name").toString().trimmed().isEmpty())
        return refuse(422, "invalid", "Profil adı gerekli");
    // These are the defaults a new profile starts from; editProfile then writes the request's
    // fields over them.
    QJsonObject record{{"name", ""},    {"avatar", ""},   {"avatar_key", ""},          {"color", "#ffc21a"},
                       {"kids", false}, {"adult", false}, {"sub_id", QJsonValue::Null}};
    QJsonObject created = fields;
    // The new profile has no PIN yet, so a "pin" in the request is set without a current_pin.
    created.insert("id", addProfile(account.id, record));
    return editProfile(created, account);
}

ScriptedReply FakeService::editProfile(const QJsonObject &fields, Account &account)
{
    const qint64 id = fields.value("id").toInteger();
    if (!account.profiles.contains(id))
        return refuse(404, "not_found", "Profil bulunamadı");
    Profile &profile = m_profiles.at(id);
    // Setting or clearing the PIN of a locked profile needs current_pin; an unlocked profile takes
    // a new PIN without one.
    const bool pinChange = fields.contains("pin") || truthy(fields.value("pin_clear"));
    if (pinChange && !profile.pin.isEmpty() && fields.value("current_pin").toString() != profile.pin)
        return refuse(403, "pin", "PIN hatalı");
    // Only these keys are copied from the request; "locked", "avatar_key" and "avatar" can't be
    // set directly.
    for (const char *key : {"name", "color", "kids", "adult", "sub_id"})
        if (fields.contains(key))
            profile.record.insert(key, fields.value(key));
    if (fields.contains("avatar")) {
        const QString key = fields.value("avatar").toString();
        profile.record.insert("avatar_key", key);
        // The avatar key is resolved against the current choices; an unknown key leaves an empty
        // url.
        profile.record.insert("avatar", avatarUrl(m_avatars, key));
    }
    // Clearing runs before setting, so a request with both pin_clear and pin ends with the new
    // PIN; an empty "pin" unlocks the profile.
    if (truthy(fields.value("pin_clear")))
        profile.pin.clear();
    if (fields.contains("pin"))
        profile.pin = fields.value("pin").toString();
    profile.record.insert("locked", !profile.pin.isEmpty());
    emit profilesChanged(account.id);
    return ok({{"profile", profile.record}});
}

ScriptedReply FakeService::deleteProfile(const RecordedRequest &request, Account &account)
{
    const QJsonObject fields = body(request);
    const qint64 id = fields.value("id").toInteger();
    if (!account.profiles.contains(id))
        return refuse(404, "not_found", "Profil bulunamadı");
    // The PIN is copied because the profile is erased below.
    const QString pin = m_profiles.at(id).pin;
    if (!pin.isEmpty() && fields.value("pin").toString() != pin)
        return refuse(403, "pin", "PIN hatalı");
    // The profile's tokens stay in the token map, but onProfile's check refuses them with 403
    // because the account no longer lists the id.
    account.profiles.removeAll(id);
    m_profiles.erase(id);
    emit profilesChanged(account.id);
    return ok();
}

} // namespace zelto::testing
