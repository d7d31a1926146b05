/*
 * Loads the account's profile list, restores the profile entered at the last start, and enters,
 * leaves, saves and deletes profiles. Each coroutine takes a session ticket before its first await
 * and stops after any await where the ticket no longer holds, so work begun for one account never
 * changes state after a sign-in or sign-out. Entering a profile can switch to the line the profile
 * names, applies its children and adult filters to the catalog, and loads its data. The profile
 * token and id are stored under keys that carry the session's user id, which is how restoreProfile
 * finds them again.
 */
#include "state/app_state.h"

#include "settings/preference_store.h"
#include "support/async.h"

namespace zelto {

QString AppState::profileTokenKey() const
{
    // With no session the id part is 0; for user 42 the key is "ptok_42".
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
    // The list is the account's that asked for it: one signed out meanwhile drops it.
    const SessionTicket ticket = sessionTicket();
    // A missing user token ends the load with the list left as it was.
    const std::optional<QString> token = co_await userToken();
    if (!ticket.holds() || !token)
        co_return;
    const ProfileList list = co_await service()->profiles(*token);
    if (!ticket.holds())
        co_return;
    m_profiles = list.profiles;
    m_avatars = list.avatars;
    m_colors = list.colors;
    m_maxProfiles = list.max;
    m_profilesLoaded = true;
    // The entered profile is matched again by id: a changed copy replaces it, and one no longer
    // listed is dropped together with its token.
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
    // The keys read m_session, so they are built before any await and belong to the session the
    // ticket was taken for.
    const SessionTicket ticket = sessionTicket();
    const QString tokenKey = profileTokenKey();
    const QString idKey = profileIdKey();
    try {
        co_await loadProfiles();
    } catch (...) {
        if (ticket.holds())
            m_profilesLoaded = true;
    }
    if (!ticket.holds())
        co_return;
    const std::optional<QString> token = co_await secure().read(tokenKey);
    if (!ticket.holds() || !token)
        co_return;
    const std::optional<qint64> id = prefs().getInt(idKey);
    if (!id)
        co_return;
    // Only a stored id found in the loaded list is entered; otherwise nothing is entered and the
    // stored token stays where it is.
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
    // The profile is entered for the account that chose it; after a sign-out nothing is stored
    // and nothing entered.
    const SessionTicket ticket = sessionTicket();
    const QString tokenKey = profileTokenKey();
    const QString idKey = profileIdKey();
    // Pending data goes out first, while m_profileToken is still the previous profile's.
    co_await flush();
    if (!ticket.holds())
        co_return;
    // A missing user token becomes an empty string, and the call is still made.
    const QString user = (co_await userToken()).value_or(QString());
    if (!ticket.holds())
        co_return;
    const QString token = co_await service()->selectProfile(user, profile.id, pin);
    if (!ticket.holds())
        co_return;
    co_await secure().write(tokenKey, token);
    if (!ticket.holds())
        co_return;
    co_await prefs().setInt(idKey, profile.id);
    if (!ticket.holds())
        co_return;
    // Taken only now: a send of the previous profile's keys must not carry the new token.
    m_profileToken = token;
    enter(profile);
}

void AppState::applyFilters(const Profile &profile)
{
    if (m_catalog)
        m_catalog->kidsOnly = profile.kids;
    // The flag is static on Catalog, so it is set even without a catalog; a children's profile
    // never allows adult titles, even with adult set.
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
    // The line changes only when the profile names one that differs from the current one and is
    // among usableSubs; otherwise the current line stays.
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
    // The profile's local data replaces the previous profile's before its unsent changes are
    // adopted and the flush and load begin.
    m_data = localData();
    adoptUnsent();
    fireAndForget(flushThenLoad());
    fireAndForget(loadExtra());
    notify();
}

QCoro::Task<void> AppState::leaveProfile()
{
    const SessionTicket ticket = sessionTicket();
    const QString tokenKey = profileTokenKey();
    co_await flush();
    if (!ticket.holds())
        co_return;
    // Unsent changes are dropped only after the flush above; the stored id stays, only the token
    // is removed.
    dropUnsent();
    m_profile.reset();
    m_profileToken.reset();
    m_data = {};
    co_await secure().remove(tokenKey);
    if (!ticket.holds())
        co_return;
    notify();
    fireAndForget(loadProfiles());
}

QCoro::Task<Profile> AppState::saveProfile(QJsonObject fields)
{
    const SessionTicket ticket = sessionTicket();
    const QString user = (co_await userToken()).value_or(QString());
    if (!ticket.holds())
        co_return Profile{};
    const Profile saved = co_await service()->saveProfile(user, fields);
    // Once the service call has run, the saved profile is returned even if the session ends
    // afterwards; only an early end returns an empty Profile.
    if (!ticket.holds())
        co_return saved;
    co_await loadProfiles();
    if (!ticket.holds())
        co_return saved;
    if (m_profile && m_profile->id == saved.id)
        updateEnteredProfile(saved);
    notify();
    co_return saved;
}

QCoro::Task<void> AppState::deleteProfile(qint64 profileId, std::optional<QString> pin)
{
    const SessionTicket ticket = sessionTicket();
    const QString user = (co_await userToken()).value_or(QString());
    if (!ticket.holds())
        co_return;
    co_await service()->deleteProfile(user, profileId, pin);
    // Deleting the entered profile leaves it first, which flushes its data and clears its token.
    if (ticket.holds() && m_profile && m_profile->id == profileId)
        co_await leaveProfile();
    if (ticket.holds())
        co_await loadProfiles();
}

} // namespace zelto
