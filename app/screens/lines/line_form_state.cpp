/*
 * Backs the form that adds a line or edits one, of the Xtream, M3U or MAG kind. setLineId and
 * findLine fill the fields from the app state's line once, and lock its kind; the QML then edits
 * the fields. save runs go, which checks the rules, tests Xtream credentials, stores the line
 * through the app state and closes the form. The busy, test-failed and error values change
 * together through setProgress.
 */
#include "screens/lines/line_form_state.h"

#include "service/records/api_exception.h"
#include "service/zelto_api.h"
#include "settings/translations.h"
#include "state/app_state.h"
#include "state/line_address.h"
#include "support/async.h"
#include "ui/navigator/navigator.h"
#include "ui/widgets/notices.h"

namespace zelto {

namespace {

const QString xtreamKind = QStringLiteral("xtream");
const QString m3uKind = QStringLiteral("m3u");
const QString magKind = QStringLiteral("mag");

// The address field shows what the line's kind keeps as its address.
QString addressOf(const Subscription &line)
{
    // Any other kind, an empty one included, keeps its address as the Xtream server.
    if (line.ext == m3uKind)
        return line.m3uUrl;
    if (line.ext == magKind)
        return line.portal;
    return line.xtream.server;
}

} // namespace

LineFormState::LineFormState(QObject *parent) : AppStateReader(parent) {}

// Returns the translation key of the first broken rule, or empty when all hold; missing fields
// come before a bad address. An edited Xtream line may leave the password empty.
QString LineFormState::brokenRule(const LineFormFields &fields, bool editing)
{
    const bool xtream = fields.kind == xtreamKind;
    if (fields.server.trimmed().isEmpty())
        return QStringLiteral("line_fill");
    if (xtream && fields.username.trimmed().isEmpty())
        return QStringLiteral("line_fill");
    if (xtream && !editing && fields.password.isEmpty())
        return QStringLiteral("line_fill");
    if (!isLineAddress(fields.server))
        return QStringLiteral("line_address_bad");
    if (fields.kind == magKind && !portalMac(fields.mac))
        return QStringLiteral("line_mac_bad");
    // Only the other kinds ask for a guide; an Xtream panel brings its own.
    if (!xtream && !fields.epg.trimmed().isEmpty() && !isLineAddress(fields.epg))
        return QStringLiteral("line_epg_bad");
    return {};
}

QJsonObject LineFormState::fieldsMap(const LineFormFields &fields)
{
    // A MAC accepted by portalMac is stored in its form, otherwise trimmed as typed.
    const QString mac =
        fields.kind == magKind ? portalMac(fields.mac).value_or(fields.mac.trimmed()) : fields.mac.trimmed();
    return {
        {QStringLiteral("kind"), fields.kind},
        {QStringLiteral("label"), fields.label.trimmed()},
        {QStringLiteral("server"), fields.server.trimmed()},
        {QStringLiteral("username"), fields.username.trimmed()},
        {QStringLiteral("password"), fields.password},
        {QStringLiteral("mac"), mac},
        {QStringLiteral("epg"), fields.epg.trimmed()},
    };
}

// No verdict gives no message; other verdicts are taken to start with the 7 characters "status:",
// so "status:Banned" fills s with "Banned".
QString LineFormState::testMessage(const std::optional<QString> &verdict)
{
    if (!verdict)
        return {};
    if (*verdict == QLatin1String("auth"))
        return L::t(QStringLiteral("line_test_auth"));
    if (*verdict == QLatin1String("net"))
        return L::t(QStringLiteral("line_test_net"));
    // "status:" and the account's status.
    return L::t(QStringLiteral("line_test_status"), {{QStringLiteral("s"), verdict->mid(7)}});
}

void LineFormState::setGuest(bool guest)
{
    if (m_guest == guest)
        return;
    m_guest = guest;
    emit setupChanged();
}

void LineFormState::setLineId(int id)
{
    // Once a line is found the id is fixed; the same id does nothing.
    if (m_line || m_lineId == id)
        return;
    m_lineId = id;
    findLine();
}

void LineFormState::findLine()
{
    // Without state or with id 0 nothing happens; an id not in the list leaves the form unfilled.
    if (m_line || m_lineId == 0 || !state())
        return;
    for (const Subscription &line : state()->lines()) {
        if (line.id != m_lineId)
            continue;
        m_line = line;
        // The stored password is never shown.
        m_fields = {line.ext.isEmpty() ? xtreamKind : line.ext,
                    line.label,
                    addressOf(line),
                    line.xtream.username,
                    QString(),
                    line.mac.isEmpty() ? LineFormFields().mac : line.mac,
                    line.epgUrl};
        emit setupChanged();
        emit kindChanged();
        emit textsChanged();
        return;
    }
}

QStringList LineFormState::kinds() const
{
    // An edited line offers only its own kind.
    if (m_line)
        return {m_fields.kind};
    return {xtreamKind, m3uKind, magKind};
}

void LineFormState::setPage(QQuickItem *page)
{
    if (m_page == page)
        return;
    m_page = page;
    emit setupChanged();
}

void LineFormState::chooseKind(const QString &kind)
{
    // Kinds not offered are ignored.
    if (!kinds().contains(kind))
        return;
    if (m_fields.kind != kind) {
        m_fields.kind = kind;
        emit kindChanged();
    }
    // Choosing a kind clears the error and the test-failed flag, and keeps busy as it is.
    setProgress(m_busy, false, {});
}

void LineFormState::setText(QString &field, const QString &text)
{
    // An unchanged text emits no signal.
    if (field == text)
        return;
    field = text;
    emit textsChanged();
}

void LineFormState::setObscure(bool obscure)
{
    if (m_obscure == obscure)
        return;
    m_obscure = obscure;
    emit obscureChanged();
}

void LineFormState::setProgress(bool busy, bool testFailed, const QString &error)
{
    // One signal covers all three values, and none is sent when nothing changed.
    if (m_busy == busy && m_testFailed == testFailed && m_error == error)
        return;
    m_busy = busy;
    m_testFailed = testFailed;
    m_error = error;
    emit progressChanged();
}

void LineFormState::save()
{
    // The task runs unawaited; go's own guards keep a second save from running alongside.
    fireAndForget(go());
}

QCoro::Task<void> LineFormState::go()
{
    AppState *appState = state();
    if (m_busy || !appState)
        co_return;
    const QString broken = brokenRule(m_fields, editing());
    if (!broken.isEmpty()) {
        // A broken rule shows its message and keeps the test-failed flag.
        setProgress(false, m_testFailed, L::t(broken));
        co_return;
    }
    // The map is taken before any await, so later edits do not change what is stored.
    const QJsonObject fields = fieldsMap(m_fields);
    setProgress(true, m_testFailed, {});
    // The form may close, deleting this, during an await; self is checked after each one.
    QPointer<LineFormState> self(this);
    QString failure;
    try {
        // Credentials are tested only for Xtream and only until a test fails; saving again after
        // that stores without testing.
        if (m_fields.kind == xtreamKind && !m_testFailed) {
            const QString password =
                m_fields.password.isEmpty() && m_line ? m_line->xtream.password : m_fields.password;
            const std::optional<QString> verdict =
                co_await ZeltoApi::testXtream(fields.value(QStringLiteral("server")).toString(),
                                              fields.value(QStringLiteral("username")).toString(), password);
            if (!self)
                co_return;
            // A verdict means the test failed: the flag is set and the message shown.
            if (verdict) {
                setProgress(false, true, testMessage(verdict));
                co_return;
            }
        }
        co_await store(appState, fields);
        if (!self)
            co_return;
        // The form closes only after the line was stored.
        close();
    } catch (const ApiException &refused) {
        // The service's refusal is shown as it says it; any other failure gets the general loading
        // error.
        failure = refused.message;
    } catch (...) {
        failure = L::t(QStringLiteral("loading_error"));
    }
    // Busy is cleared after a failure, and after a success while this object still exists.
    if (self)
        setProgress(false, m_testFailed, failure);
}

QCoro::Task<void> LineFormState::store(AppState *appState, QJsonObject fields)
{
    // An edited line is updated, a guest starts with the line, otherwise the line is added.
    if (m_line)
        co_await appState->updateLine(*m_line, fields);
    else if (m_guest)
        co_await appState->startWithLine(fields);
    else
        co_await appState->addLine(fields);
}

void LineFormState::close()
{
    // Taken before the form closes, which takes this state with it.
    Notices *notices = Notices::of(this);
    Navigator *navigator = Navigator::of(this);
    // Without a navigator nothing closes and no notice shows.
    if (!navigator)
        return;
    if (m_guest) {
        // The root view below shows the app in guest mode now.
        navigator->popAll();
        return;
    }
    // The notice text is made while the state still knows whether it edited a line.
    const QString notice = L::t(m_line ? QStringLiteral("line_saved") : QStringLiteral("line_added"));
    // With its page known the form closes from that page, otherwise only the top one is popped.
    if (m_page)
        navigator->closeFrom(m_page);
    else
        navigator->pop();
    // The notice shows after closing, through the pointer taken before.
    if (notices)
        notices->show(notice, noticeMs);
}

} // namespace zelto
