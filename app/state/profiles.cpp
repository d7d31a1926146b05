#include "state/app_state.h"

#include "settings/preference_store.h"
#include "support/async.h"

namespace zelto {

QString AppState::profileTokenKey() const
{
    return QStringLiteral("ptok_%1").arg(m_session ? m_session->user.id : 0);
}

QString AppState::profileIdKey() const
{
    return QStringLiteral("pid_%1").arg(m_session ? m_session->user.id : 0);
}

void AppState::refreshCatalog()
{
    if (m_catalog)
        m_catalog->forceFresh();
}

QCoro::Task<void> AppState::loadProfiles()
{
    if (m_guest)
        co_return;
    QPointer<AppState> self(this);
    // The list is the account's that asked for it: one signed out meanwhile drops it.
    const quint64 epoch = m_sessionEpoch;
    const auto sessionGone = [&] { return !self || epoch != m_sessionEpoch; };
    const std::optional<QString> token = co_await userToken();
    if (sessionGone() || !token)
        co_return;
    const ProfileList list = co_await service()->profiles(*token);
    if (sessionGone())
        co_return;
    m_profiles = list.profiles;
    m_avatars = list.avatars;
    m_colors = list.colors;
    m_maxProfiles = list.max;
    m_profilesLoaded = true;
    if (m_profile) {
        const auto found =
            std::find_if(m_profiles.begin(), m_profiles.end(), [&](const Profile &p) { return p.id == m_profile->id; });
        if (found != m_profiles.end()) {
            updateEnteredProfile(*found);
        } else {
            m_profile.reset();
            m_profileToken.reset();
        }
    }
    notify();
}

QCoro::Task<void> AppState::restoreProfile()
{
    QPointer<AppState> self(this);
    try {
        co_await loadProfiles();
    } catch (...) {
        if (self)
            m_profilesLoaded = true;
    }
    if (!self)
        co_return;
    const std::optional<QString> token = co_await secure().read(profileTokenKey());
    if (!self || !token)
        co_return;
    const std::optional<qint64> id = prefs().getInt(profileIdKey());
    if (!id)
        co_return;
    for (const Profile &profile : std::as_const(m_profiles))
        if (profile.id == *id) {
            m_profileToken = *token;
            m_subPicked = true;
            enter(profile);
            co_return;
        }
}

QCoro::Task<void> AppState::selectProfile(Profile profile, std::optional<QString> pin)
{
    QPointer<AppState> self(this);
    co_await flush();
    if (!self)
        co_return;
    const QString user = (co_await userToken()).value_or(QString());
    if (!self)
        co_return;
    const QString token = co_await service()->selectProfile(user, profile.id, pin);
    if (!self)
        co_return;
    co_await secure().write(profileTokenKey(), token);
    if (!self)
        co_return;
    co_await prefs().setInt(profileIdKey(), profile.id);
    if (!self)
        co_return;
    // Taken only now: a send of the previous profile's keys must not carry the new token.
    m_profileToken = token;
    enter(profile);
}

void AppState::applyFilters(const Profile &profile)
{
    if (m_catalog)
        m_catalog->kidsOnly = profile.kids;
    Catalog::adultAllowed = profile.adult && !profile.kids;
    refreshCatalog();
    // The top channels follow the profile's filters as well as the line.
    forgetTop();
}

void AppState::updateEnteredProfile(const Profile &profile)
{
    // Made a children's profile or given adult titles, here or on another device: its filters
    // apply now, not only when it is entered again.
    const bool filtersChanged = profile.kids != m_profile->kids || profile.adult != m_profile->adult;
    m_profile = profile;
    if (filtersChanged) {
        applyFilters(profile);
        fireAndForget(loadExtra());
    }
}

void AppState::enter(const Profile &profile)
{
    m_profile = profile;
    if (profile.subId && (!m_sub || m_sub->id != *profile.subId)) {
        for (const Subscription &line : usableSubs())
            if (line.id == *profile.subId) {
                m_sub = line;
                replaceCatalog(line);
                fireAndForget(prefs().setInt(QStringLiteral("sub"), line.id));
                break;
            }
    }
    applyFilters(profile);
    m_data = localData();
    adoptUnsent();
    fireAndForget(flushThenLoad());
    fireAndForget(loadExtra());
    notify();
}

QCoro::Task<void> AppState::leaveProfile()
{
    QPointer<AppState> self(this);
    co_await flush();
    if (!self)
        co_return;
    dropUnsent();
    m_profile.reset();
    m_profileToken.reset();
    m_data = {};
    co_await secure().remove(profileTokenKey());
    if (!self)
        co_return;
    notify();
    fireAndForget(loadProfiles());
}

QCoro::Task<Profile> AppState::saveProfile(QJsonObject fields)
{
    QPointer<AppState> self(this);
    const QString user = (co_await userToken()).value_or(QString());
    if (!self)
        co_return Profile{};
    const Profile saved = co_await service()->saveProfile(user, fields);
    if (!self)
        co_return saved;
    co_await loadProfiles();
    if (!self)
        co_return saved;
    if (m_profile && m_profile->id == saved.id)
        updateEnteredProfile(saved);
    notify();
    co_return saved;
}

QCoro::Task<void> AppState::deleteProfile(qint64 profileId, std::optional<QString> pin)
{
    QPointer<AppState> self(this);
    const QString user = (co_await userToken()).value_or(QString());
    if (!self)
        co_return;
    co_await service()->deleteProfile(user, profileId, pin);
    if (self && m_profile && m_profile->id == profileId)
        co_await leaveProfile();
    if (self)
        co_await loadProfiles();
}

} // namespace zelto
