/*
 * Backs the QML profile editor: it fills a form from an existing profile or from defaults, keeps
 * the avatar and colour grids marking the current pick, and sends the form to the app state to
 * save or delete. The form is filled once, after the component is complete and a state is present.
 * The choice lists are rebuilt on every later state change and on each pick. saving blocks a
 * second send, and each finished request either shows a notice or closes the page.
 */
#include "screens/profile_editor/profile_editor_controller.h"

#include "settings/translations.h"
#include "state/app_state.h"
#include "support/async.h"
#include "ui/navigator/navigator.h"
#include "ui/widgets/failure_text.h"
#include "ui/widgets/hex_color.h"
#include "ui/widgets/notices.h"

#include <QRegularExpression>
#include <algorithm>
#include <tuple>

namespace zelto {

namespace {

const QString defaultAvatarKey = QStringLiteral("p1");
const QString goldColor = QStringLiteral("#ffc21a");

struct FormDefaults {
    QString avatarKey;
    QString avatarUrl;
    QString color;
};

// The choices at the count of profiles: where a new profile starts, and what an existing one
// takes for each value it lacks.
FormDefaults defaultsOf(const AppState &state)
{
    const auto &avatars = state.avatars();
    const QStringList &colors = state.colors();
    const qsizetype count = state.profiles().size();
    FormDefaults defaults{defaultAvatarKey, {}, goldColor};
    if (!avatars.isEmpty())
        std::tie(defaults.avatarKey, defaults.avatarUrl) = avatars.at(count % avatars.size());
    if (!colors.isEmpty())
        defaults.color = colors.at(count % colors.size());
    return defaults;
}

} // namespace

ProfileEditorController::ProfileEditorController(QObject *parent) : AppStateReader(parent) {}

void ProfileEditorController::setProfileId(qint64 profileId)
{
    if (m_profileId == profileId)
        return;
    m_profileId = profileId;
    emit profileIdChanged();
}

void ProfileEditorController::setPage(QQuickItem *page)
{
    if (m_page == page)
        return;
    m_page = page;
    emit componentsChanged();
}

void ProfileEditorController::setConfirmDelete(QQmlComponent *dialog)
{
    if (m_confirmDelete == dialog)
        return;
    m_confirmDelete = dialog;
    emit componentsChanged();
}

void ProfileEditorController::componentComplete()
{
    // QML calls this after it has set the declared properties, so profileId is known before the
    // form is filled.
    m_complete = true;
    stateChanged();
}

void ProfileEditorController::stateChanged()
{
    if (!m_complete || !state())
        return;
    // The form is filled only once, so later state updates do not overwrite the viewer's edits.
    if (!m_formStarted)
        startForm();
    refreshChoices();
}

void ProfileEditorController::startForm()
{
    m_formStarted = true;
    const AppState &appState = *state();
    const QList<Profile> &profiles = appState.profiles();
    const auto found = std::find_if(profiles.cbegin(), profiles.cend(),
                                    [&](const Profile &profile) { return profile.id == m_profileId; });
    // A profile missing from the list can still be edited when it is the current one. An id of 0
    // never matches it, so it stays a new profile.
    if (found != profiles.cend())
        m_profile = *found;
    else if (m_profileId && appState.profile() && appState.profile()->id == m_profileId)
        m_profile = appState.profile();

    const FormDefaults defaults = defaultsOf(appState);
    // A new profile starts with an empty name, no kids or adult flag and no line.
    if (!m_profile) {
        m_avatarKey = defaults.avatarKey;
        m_avatarUrl = defaults.avatarUrl;
        m_color = defaults.color;
        emit formChanged();
        return;
    }
    m_name = m_profile->name;
    m_avatarUrl = m_profile->avatar.isEmpty() ? defaults.avatarUrl : m_profile->avatar;
    m_avatarKey = m_profile->avatarKey;
    // Without its key the picture is named by the choice that shows it, when one does.
    if (m_avatarKey.isEmpty()) {
        const auto &avatars = appState.avatars();
        const auto same = std::find_if(avatars.cbegin(), avatars.cend(),
                                       [&](const auto &choice) { return choice.second == m_avatarUrl; });
        m_avatarKey = same != avatars.cend() ? same->first : defaults.avatarKey;
    }
    m_color = m_profile->color.isEmpty() ? defaults.color : m_profile->color;
    m_kids = m_profile->kids;
    m_adult = m_profile->adult;
    m_lineValue = m_profile->subId.value_or(0);
    emit formChanged();
}

void ProfileEditorController::refreshChoices()
{
    if (!state())
        return;
    // The rows are rebuilt rather than patched, so exactly the row that matches the current key or
    // colour is marked chosen.
    QList<AvatarChoiceRow> avatarRows;
    for (const auto &[key, url] : state()->avatars())
        avatarRows.append({key, url, key == m_avatarKey});
    m_avatars.setRows(std::move(avatarRows));
    QList<ColorChoiceRow> colorRows;
    for (const QString &text : state()->colors())
        colorRows.append({text, hexColor(text), text == m_color});
    m_colors.setRows(std::move(colorRows));
    emit choicesChanged();
}

bool ProfileEditorController::canDelete() const
{
    // A profile that is not yet saved, or the only profile, cannot be deleted.
    return m_profile && state() && state()->profiles().size() > 1;
}

QList<Subscription> ProfileEditorController::usableLines() const
{
    return state() ? state()->usableSubs() : QList<Subscription>();
}

bool ProfileEditorController::showLines() const
{
    // With one usable line or none, the line picker is hidden and no sub_id is sent.
    return usableLines().size() > 1;
}

QStringList ProfileEditorController::lineLabels() const
{
    // Label 0 is "any line", so each usable line sits one place after its index in usableLines.
    QStringList labels{L::t(QStringLiteral("profile_sub_any"))};
    for (const Subscription &line : usableLines())
        labels.append(line.title());
    return labels;
}

int ProfileEditorController::lineIndex() const
{
    const QList<Subscription> lines = usableLines();
    // Example: if m_lineValue is the id of the second usable line, the result is 2. Value 0, or an
    // id that is no longer usable, gives 0 ("any").
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).id == m_lineValue)
            return int(i) + 1;
    return 0;
}

QColor ProfileEditorController::colorValue() const
{
    return hexColor(m_color);
}

// Emits formChanged only when the value really changes, so repeated bindings from QML cause no
// loops.
template <typename T> void ProfileEditorController::setField(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    emit formChanged();
}

void ProfileEditorController::setName(const QString &name)
{
    setField(m_name, name.left(nameLength));
}

void ProfileEditorController::setKids(bool kids)
{
    // Adult is cleared first so that the single formChanged from setField covers both flags.
    if (kids)
        m_adult = false;
    setField(m_kids, kids);
}

void ProfileEditorController::setAdult(bool adult)
{
    // A kids profile cannot also be adult.
    setField(m_adult, adult && !m_kids);
}

void ProfileEditorController::setRemovePin(bool remove)
{
    setField(m_removePin, remove);
}

void ProfileEditorController::setNewPin(const QString &pin)
{
    setField(m_newPin, pin);
}

void ProfileEditorController::setCurrentPin(const QString &pin)
{
    setField(m_currentPin, pin);
}

void ProfileEditorController::chooseAvatar(int row)
{
    if (row < 0 || row >= m_avatars.rowCount())
        return;
    const AvatarChoiceRow &choice = m_avatars.rows().at(row);
    // The url is set before setField so that its formChanged already carries the new picture.
    m_avatarUrl = choice.url;
    setField(m_avatarKey, choice.key);
    refreshChoices();
}

void ProfileEditorController::chooseColor(int row)
{
    if (row < 0 || row >= m_colors.rowCount())
        return;
    setField(m_color, m_colors.rows().at(row).text);
    refreshChoices();
}

void ProfileEditorController::chooseLine(int index)
{
    const QList<Subscription> lines = usableLines();
    // Index 0 and out-of-range indexes select "any line", stored as 0.
    const bool aLine = index >= 1 && index <= lines.size();
    setField(m_lineValue, aLine ? lines.at(index - 1).id : qint64(0));
}

QJsonObject ProfileEditorController::fields() const
{
    QJsonObject fields;
    // Without an id, the service receives the form as a new profile.
    if (m_profile)
        fields.insert(QStringLiteral("id"), m_profile->id);
    fields.insert(QStringLiteral("name"), m_name.trimmed());
    fields.insert(QStringLiteral("avatar"), m_avatarKey);
    fields.insert(QStringLiteral("color"), m_color);
    fields.insert(QStringLiteral("kids"), m_kids ? 1 : 0);
    // The adult flag is dropped again for kids, whatever the stored flags say.
    fields.insert(QStringLiteral("adult"), m_adult && !m_kids ? 1 : 0);
    // The PIN fields are sent only when filled or asked for, so an untouched form leaves the PIN
    // as it is.
    if (!m_newPin.isEmpty())
        fields.insert(QStringLiteral("pin"), m_newPin);
    if (m_removePin)
        fields.insert(QStringLiteral("pin_clear"), 1);
    if (!m_currentPin.isEmpty())
        fields.insert(QStringLiteral("current_pin"), m_currentPin);
    if (showLines())
        fields.insert(QStringLiteral("sub_id"), m_lineValue);
    return fields;
}

QString ProfileEditorController::formProblem() const
{
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    if (m_name.trimmed().isEmpty())
        return L::t(QStringLiteral("profile_name_req"));
    // An empty new PIN means no change; otherwise it must be exactly four digits, so "123" or
    // "12a4" is refused.
    if (!m_newPin.isEmpty() && !fourDigits.match(m_newPin).hasMatch())
        return L::t(QStringLiteral("pin_4"));
    return {};
}

void ProfileEditorController::save()
{
    // The m_saving check stops a second tap from sending the form twice.
    if (m_saving || !state())
        return;
    if (const QString problem = formProblem(); !problem.isEmpty()) {
        showNotice(problem);
        return;
    }
    fireAndForget(send());
}

QCoro::Task<void> ProfileEditorController::send()
{
    QPointer self(this);
    setSaving(true);
    std::exception_ptr failure;
    try {
        co_await state()->saveProfile(fields());
    } catch (...) {
        failure = std::current_exception();
    }
    // The page may have closed during the request; then nothing here may be touched.
    if (!self)
        co_return;
    // The saving flag is cleared before the outcome is shown, so the viewer can correct the form
    // and send it again after a failure.
    setSaving(false);
    if (failure)
        showNotice(failureText(failure));
    else
        close();
}

void ProfileEditorController::remove()
{
    // canDelete guarantees m_profile, which deleteAfterConfirm reads without checking.
    if (canDelete() && !m_saving)
        fireAndForget(deleteAfterConfirm());
}

QCoro::Task<void> ProfileEditorController::deleteAfterConfirm()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator || !m_confirmDelete)
        co_return;
    QPointer self(this);
    QVariantMap properties;
    properties.insert(QStringLiteral("name"), m_profile->name);
    const QVariant answer =
        co_await navigator->open(QVariant::fromValue(m_confirmDelete.data()), properties, Navigator::Layer::dialog);
    // Only an explicit true answer deletes; dismissing the dialog or any other answer cancels.
    if (!self || answer != QVariant(true) || !state())
        co_return;
    std::exception_ptr failure;
    try {
        // The current PIN typed in the form goes along with the delete request.
        co_await state()->deleteProfile(m_profile->id, m_currentPin);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        showNotice(failureText(failure));
    else
        close();
}

void ProfileEditorController::close()
{
    // Without a navigator or a page, the editor stays open.
    if (Navigator *navigator = Navigator::of(this); navigator && m_page)
        navigator->closeFrom(m_page);
}

void ProfileEditorController::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    emit savingChanged();
}

void ProfileEditorController::showNotice(const QString &text)
{
    // Without a notice host the text is dropped.
    if (Notices *notices = Notices::of(this))
        notices->show(text, Notices::defaultMs);
}

} // namespace zelto
