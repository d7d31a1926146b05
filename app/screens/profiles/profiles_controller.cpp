/*
 * Mirrors the state's profiles into tile rows, each with the label of its bound line, on every
 * state change, and starts one reload of the list the first time a state is seen. A tile press
 * either enters the profile or opens the editor page through the navigator; entering a locked
 * profile first awaits the PIN dialog. m_busy lets one entry run at a time, and each coroutine
 * holds a QPointer to the controller because it can be destroyed while a step awaits.
 */
#include "screens/profiles/profiles_controller.h"

#include "service/records/api_exception.h"
#include "settings/translations.h"
#include "state/app_state.h"
#include "support/async.h"
#include "ui/navigator/navigator.h"
#include "ui/widgets/notices.h"

#include <algorithm>

namespace zelto {

namespace {

// The label of the first usable line with the profile's line id, when there is a choice of
// lines at all.
QString lineLabelOf(const Profile &profile, const QList<Subscription> &usable)
{
    // With fewer than two usable lines, or a profile bound to no line, the tile gets no label; one
    // usable line gives an empty label even when it is the bound one.
    if (usable.size() < 2 || !profile.subId)
        return {};
    const auto line =
        std::find_if(usable.cbegin(), usable.cend(), [&](const Subscription &s) { return s.id == *profile.subId; });
    // A bound line missing from the usable ones also gives an empty label.
    return line == usable.cend() ? QString() : line->label;
}

} // namespace

ProfilesController::ProfilesController(QObject *parent) : AppStateReader(parent) {}

void ProfilesController::stateChanged()
{
    // Without a state the rows become empty, so the tiles clear instead of keeping old profiles.
    QList<ProfileTileRow> rows;
    if (const AppState *appState = state()) {
        const QList<Subscription> usable = appState->usableSubs();
        for (const Profile &profile : appState->profiles())
            rows.append({profile, lineLabelOf(profile, usable)});
    }
    m_profiles.setRows(std::move(rows));
    // listChanged covers every property read from the state, so it is emitted on each state
    // change, not only when the rows differ.
    emit listChanged();
    // The list is loaded afresh once, when the chooser is first shown over the state.
    if (state() && !m_reloadedOnce) {
        // Set before reload(), so a state change raised during the load cannot start a second one.
        m_reloadedOnce = true;
        reload();
    }
}

bool ProfilesController::loaded() const
{
    return state() && state()->profilesLoaded();
}

int ProfilesController::maxProfiles() const
{
    // 0 without a state, which makes canAdd false then.
    return state() ? int(state()->maxProfiles()) : 0;
}

bool ProfilesController::severalLines() const
{
    return state() && state()->usableSubs().size() > 1;
}

int ProfilesController::screens() const
{
    const std::optional<Subscription> line = state() ? state()->sub() : std::nullopt;
    return line ? int(line->screens) : 1;
}

void ProfilesController::setManage(bool manage)
{
    if (m_manage == manage)
        return;
    m_manage = manage;
    emit manageChanged();
}

void ProfilesController::setPinDialog(QQmlComponent *dialog)
{
    if (m_pinDialog == dialog)
        return;
    m_pinDialog = dialog;
    emit componentsChanged();
}

void ProfilesController::setEditor(QQmlComponent *editor)
{
    if (m_editor == editor)
        return;
    m_editor = editor;
    emit componentsChanged();
}

qreal ProfilesController::tileSize(qreal screenWidth) const
{
    // Three tiles share the width less 72, clamped: 400 gives (400 - 72) / 3 ≈ 109.3; below 336
    // the edge stays 88, above 468 it stays 132.
    return std::clamp((screenWidth - 32 - 40) / 3, 88.0, 132.0);
}

void ProfilesController::open(int row)
{
    // Ignored while a profile is being entered or for a row outside the list; the profile is
    // copied so the coroutine keeps it if the rows are replaced.
    if (m_busy || row < 0 || row >= profileCount())
        return;
    const Profile profile = m_profiles.rows().at(row).profile;
    if (m_manage)
        edit(profile);
    else
        fireAndForget(openProfile(profile));
}

void ProfilesController::add()
{
    edit(std::nullopt);
}

void ProfilesController::changeSub()
{
    if (!state())
        return;
    // Only the state changes here; this controller does not navigate.
    state()->setSubPicked(false);
    state()->touch();
}

void ProfilesController::reload()
{
    fireAndForget(loadProfiles());
}

QCoro::Task<void> ProfilesController::loadProfiles()
{
    AppState *appState = state();
    if (!appState)
        co_return;
    // Cleared before the request, so a retry hides the earlier failure while it runs.
    setLoadFailed(false);
    QPointer<ProfilesController> self(this);
    bool failed = false;
    try {
        co_await appState->loadProfiles();
    } catch (...) {
        failed = true;
    }
    // The flag is set only if the controller outlived the await.
    if (self && failed)
        setLoadFailed(true);
}

QCoro::Task<void> ProfilesController::openProfile(Profile profile)
{
    QPointer<ProfilesController> self(this);
    QString pin;
    if (profile.locked) {
        const std::optional<QString> typed = co_await askPin(profile);
        // A cancelled dialog, a missing navigator or dialog, or a destroyed controller ends the
        // attempt with no notice.
        if (!self || !typed)
            co_return;
        pin = *typed;
    }
    AppState *appState = state();
    // Another tile may have been pressed while the dialog was open.
    if (m_busy || !appState)
        co_return;
    // Blocks open() for every tile until selectProfile settles.
    setBusy(true);
    QString failure;
    try {
        co_await appState->selectProfile(profile, pin);
    } catch (const ApiException &refused) {
        // The service's own message is shown; any other error gets the generic loading text.
        failure = refused.message;
    } catch (...) {
        failure = L::t(QStringLiteral("loading_error"));
    }
    // Entered: the root router has replaced the chooser by the shell.
    if (!self)
        co_return;
    setBusy(false);
    if (!failure.isEmpty())
        showNotice(failure);
}

QCoro::Task<std::optional<QString>> ProfilesController::askPin(Profile profile)
{
    Navigator *navigator = Navigator::of(this);
    // Without a navigator or dialog a locked profile cannot be entered; the caller treats this as
    // a cancel.
    if (!navigator || !m_pinDialog)
        co_return std::nullopt;
    QVariantMap properties;
    properties.insert(QStringLiteral("name"), profile.name);
    properties.insert(QStringLiteral("avatar"), profile.avatar);
    const QVariant typed =
        co_await navigator->open(QVariant::fromValue(m_pinDialog.data()), properties, Navigator::Layer::dialog);
    // Any result that is not a string counts as cancelled.
    if (typed.typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return typed.toString();
}

void ProfilesController::edit(const std::optional<Profile> &profile)
{
    // A new profile is sent to the editor as id 0.
    fireAndForget(showEditor(profile ? profile->id : 0));
}

QCoro::Task<void> ProfilesController::showEditor(qint64 profileId)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator || !m_editor)
        co_return;
    // The tiles follow the state: nothing is left to rebuild when the editor closes.
    QVariantMap properties;
    properties.insert(QStringLiteral("profileId"), profileId);
    co_await navigator->open(QVariant::fromValue(m_editor.data()), properties);
}

void ProfilesController::setBusy(bool busy)
{
    // Equal values emit nothing, so bindings are not notified without a change; the other setters
    // keep the same rule.
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void ProfilesController::setLoadFailed(bool failed)
{
    if (m_loadFailed == failed)
        return;
    m_loadFailed = failed;
    emit loadFailedChanged();
}

void ProfilesController::showNotice(const QString &text)
{
    // Without a Notices host the failure is dropped.
    if (Notices *notices = Notices::of(this))
        notices->show(text, noticeMs);
}

} // namespace zelto
