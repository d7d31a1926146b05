/*
 * Backs the account tab in QML: it reads the app state for the user, profile and subscriptions,
 * and the updater for the update row. stateChanged rebuilds the subscription cards and re-emits
 * the account and update signals, while the getters compute their texts on demand. Actions check
 * the state, then run their work as fire-and-forget coroutines that recheck this object after
 * awaits and report through notices. The editor and delete-dialog components must be set from QML
 * before editProfile and deleteAccount can open anything.
 */
#include "screens/account/account_tab_state.h"

#include "screens/lines/line_details.h"
#include "settings/translations.h"
#include "state/app_state.h"
#include "support/app_version.h"
#include "support/async.h"
#include "ui/navigator/navigator.h"
#include "ui/updater/updater.h"
#include "ui/widgets/failure_text.h"
#include "ui/widgets/hex_color.h"
#include "ui/widgets/notices.h"

#include <QTextBoundaryFinder>

namespace zelto {

namespace {

// The interface languages in the order of the language row, each named in its own language.
const QList<QPair<QString, QString>> &languages()
{
    // The list order is the row order; languageIndex and chooseLanguage both index this list.
    static const QList<QPair<QString, QString>> all{
        {QStringLiteral("tr"), QStringLiteral("Türkçe")},
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("de"), QStringLiteral("Deutsch")},
        {QStringLiteral("da"), QStringLiteral("Dansk")},
    };
    return all;
}

// The first character as the reader sees it (a letter with its accents), in capitals.
QString firstCharacter(const QString &text)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    // Takes a whole grapheme, so a letter with combining accents stays together. An empty text has
    // no boundary past 0 and gives an empty result.
    const qsizetype end = graphemes.toNextBoundary();
    return end > 0 ? text.left(end).toUpper() : QString();
}

} // namespace

AccountTabState::AccountTabState(QObject *parent) : AppStateReader(parent), m_updater(Updater::current())
{
    // Updater::current may give none, so every update getter and action checks m_updater before
    // use.
    if (m_updater) {
        connect(m_updater, &Updater::availableChanged, this, &AccountTabState::updateChanged);
        connect(m_updater, &Updater::checkedChanged, this, &AccountTabState::updateChanged);
        connect(m_updater, &Updater::lastCheckFailedChanged, this, &AccountTabState::updateChanged);
    }
}

void AccountTabState::stateChanged()
{
    QList<SubscriptionCardRow> cards;
    if (state() && state()->session())
        for (const Subscription &line : state()->session()->subscriptions)
            if (!line.isExt())
                cards.append(cardOf(line));
    m_subscriptions.setRows(std::move(cards));
    emit accountChanged();
    // The update row's texts are in the interface language.
    emit updateChanged();
}

SubscriptionCardRow AccountTabState::cardOf(const Subscription &line) const
{
    const QString details =
        lineDetails(line, {LineWord::state, LineWord::trial, LineWord::daysLeftWhileActive, LineWord::screensAtOnce});
    // A line without a label is named by the translated word and its id, as "<word> #42" for id
    // 42.
    const QString title = line.label.isEmpty()
                              ? L::t(QStringLiteral("subscription")) + QStringLiteral(" #") + QString::number(line.id)
                              : line.label;
    // This is called only from stateChanged after state() was checked, so state() is not null
    // here. The card is marked current when its id is the state's subId.
    return {line.id, title, details, line.active(), line.id == state()->subId()};
}

QString AccountTabState::userInitial() const
{
    const QString initial = firstCharacter(userName());
    // With no name, or an empty first character, the initial is "?".
    return initial.isEmpty() ? QStringLiteral("?") : initial;
}

QString AccountTabState::userName() const
{
    if (guest())
        return L::t(QStringLiteral("guest_name"));
    return state() && state()->session() ? state()->session()->user.username : QString();
}

QString AccountTabState::email() const
{
    return state() && state()->session() && !guest() ? state()->session()->user.email : QString();
}

bool AccountTabState::guest() const
{
    return state() && state()->guest();
}

bool AccountTabState::showProfile() const
{
    // Guards every profile getter, so profile() is read only when the state has a profile and is
    // not a guest.
    return state() && state()->hasProfile() && !state()->guest();
}

QString AccountTabState::profileName() const
{
    return showProfile() ? state()->profile()->name : QString();
}

QString AccountTabState::profileAvatar() const
{
    return showProfile() ? state()->profile()->avatar : QString();
}

QColor AccountTabState::profileColor() const
{
    return hexColor(showProfile() ? state()->profile()->color : QString());
}

QString AccountTabState::profileNote() const
{
    if (!showProfile())
        return {};
    QStringList words;
    if (state()->profile()->locked)
        words.append(L::t(QStringLiteral("locked")));
    if (state()->profile()->kids)
        words.append(L::t(QStringLiteral("kids_profile")));
    // Gives both words, joined by " · ", when the profile is locked and a kids profile; empty when
    // neither applies.
    return words.join(QStringLiteral(" · "));
}

QStringList AccountTabState::languageNames() const
{
    QStringList names;
    for (const auto &language : languages())
        names.append(language.second);
    return names;
}

int AccountTabState::languageIndex() const
{
    for (qsizetype i = 0; i < languages().size(); ++i)
        if (languages().at(i).first == L::lang())
            return int(i);
    // A language missing from the list shows the first row selected.
    return 0;
}

bool AccountTabState::updateAvailable() const
{
    return m_updater && m_updater->available();
}

QString AccountTabState::updateTitle() const
{
    if (updateAvailable())
        return L::t(QStringLiteral("update_available"), {{QStringLiteral("v"), m_updater->available()->version}});
    // A check that got no answer says nothing about newer releases.
    const bool known = m_updater && m_updater->checked() && !m_updater->lastCheckFailed();
    return L::t(known ? QStringLiteral("up_to_date") : QStringLiteral("check_updates"));
}

QString AccountTabState::updateSubtitle() const
{
    return L::t(QStringLiteral("version")) + u' ' + appVersion;
}

QString AccountTabState::versionLine() const
{
    // Gives the product name, the translated word for version with appVersion, and appBuild in
    // brackets.
    return QStringLiteral("Zelto TV · %1 %2 (%3)").arg(L::t(QStringLiteral("version")), appVersion).arg(appBuild);
}

void AccountTabState::setEditor(QQmlComponent *editor)
{
    if (m_editor == editor)
        return;
    m_editor = editor;
    // Both component setters signal only on a change.
    emit componentsChanged();
}

void AccountTabState::setDeleteDialog(QQmlComponent *dialog)
{
    if (m_deleteDialog == dialog)
        return;
    m_deleteDialog = dialog;
    emit componentsChanged();
}

void AccountTabState::editProfile()
{
    if (showProfile())
        fireAndForget(openEditor(state()->profileId()));
}

QCoro::Task<void> AccountTabState::openEditor(qint64 profileId)
{
    // Nothing opens without a navigator for this item or an editor component.
    Navigator *navigator = Navigator::of(this);
    if (!navigator || !m_editor)
        co_return;
    QVariantMap properties;
    properties.insert(QStringLiteral("profileId"), profileId);
    co_await navigator->open(QVariant::fromValue(m_editor.data()), properties);
}

void AccountTabState::switchProfile()
{
    if (state())
        fireAndForget(state()->leaveProfile());
}

void AccountTabState::useSubscription(int row)
{
    if (!state() || !state()->session() || row < 0 || row >= m_subscriptions.rowCount())
        return;
    // The row gives only an id, and the line is looked up again in the session. Only an active
    // line for which isExt is false gets used, and a stale id does nothing.
    const qint64 id = m_subscriptions.rows().at(row).id;
    for (const Subscription &line : state()->session()->subscriptions)
        if (line.id == id && !line.isExt() && line.active()) {
            state()->useSub(line);
            return;
        }
}

void AccountTabState::chooseLanguage(int index)
{
    if (state() && index >= 0 && index < languages().size())
        state()->setLang(languages().at(index).first);
}

void AccountTabState::logout()
{
    if (state())
        fireAndForget(state()->logout());
}

void AccountTabState::deleteAccount()
{
    if (state() && !guest())
        fireAndForget(askAndDeleteAccount());
}

QCoro::Task<void> AccountTabState::askAndDeleteAccount()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator || !m_deleteDialog)
        co_return;
    QPointer self(this);
    const QVariant typed =
        co_await navigator->open(QVariant::fromValue(m_deleteDialog.data()), {}, Navigator::Layer::dialog);
    // Anything but a non-empty string ends the deletion here.
    const QString password = typed.typeId() == QMetaType::QString ? typed.toString() : QString();
    if (!self || password.isEmpty() || !state())
        co_return;
    // The sign-out follows a deletion also when the tab is gone by then.
    QPointer<AppState> appState = state();
    // The service is held by a shared pointer, so the call can finish after the tab is gone.
    const std::shared_ptr<ZeltoApi> service = appState->service();
    std::exception_ptr failure;
    try {
        const QString token = (co_await appState->userToken()).value_or(QString());
        co_await service->deleteAccount(token, password);
    } catch (...) {
        failure = std::current_exception();
    }
    // A failed token read or deletion shows its text if the tab still exists, and the sign-out is
    // skipped.
    if (failure) {
        if (self)
            showNotice(failureText(failure));
        co_return;
    }
    // The notice needs the tab; the sign-out needs only the app state.
    if (self)
        showNotice(L::t(QStringLiteral("deleted")));
    if (appState)
        co_await appState->logout();
}

void AccountTabState::checkForUpdate()
{
    // m_updateBusy keeps a second check from starting while one is running.
    if (m_updater && state() && !m_updateBusy)
        fireAndForget(check());
}

QCoro::Task<void> AccountTabState::check()
{
    QPointer self(this);
    // Busy is raised before the await and lowered only if the tab survives it.
    setUpdateBusy(true);
    const ReleaseCheck result = co_await m_updater->check(state()->service());
    if (!self)
        co_return;
    setUpdateBusy(false);
    // A found update gets no notice here; the update row follows the updater's signals instead.
    if (result.failed)
        showNotice(L::t(QStringLiteral("loading_error")));
    else if (!result.available)
        showNotice(L::t(QStringLiteral("up_to_date")));
}

void AccountTabState::installUpdate()
{
    if (updateAvailable())
        fireAndForget(install());
}

QCoro::Task<void> AccountTabState::install()
{
    QPointer self(this);
    // This runs only after installUpdate saw an available update, so the dereference has a value.
    // A returned message is shown if the tab still exists.
    const std::optional<QString> message = co_await m_updater->install(*m_updater->available());
    if (self && message)
        showNotice(*message);
}

void AccountTabState::setUpdateBusy(bool busy)
{
    if (m_updateBusy == busy)
        return;
    m_updateBusy = busy;
    // The update row's signal also covers the busy flag.
    emit updateChanged();
}

void AccountTabState::showNotice(const QString &text)
{
    // Without a Notices for this item, the text is dropped.
    if (Notices *notices = Notices::of(this))
        notices->show(text, Notices::defaultMs);
}

} // namespace zelto
