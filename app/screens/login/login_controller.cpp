/*
 * Holds the typed texts and progress of the sign-in screen and runs one sign-in at a time through
 * the app state's login. Each setter emits its signal only on a real change. go() marks the screen
 * busy and awaits the login. A refusal with the error "otp_required" opens the code step without
 * an error text, any other refusal shows its message, and any other failure shows the translated
 * loading error.
 */
#include "screens/login/login_controller.h"

#include "service/records/api_exception.h"
#include "settings/translations.h"
#include "state/app_state.h"
#include "support/async.h"

#include <QPointer>

namespace zelto {

LoginController::LoginController(QObject *parent) : AppStateReader(parent)
{
    connect(L::instance(), &L::langChanged, this, &LoginController::langChanged);
}

// field is one of m_login, m_password or m_code; all three share textsChanged.
void LoginController::setText(QString &field, const QString &text)
{
    if (field == text)
        return;
    field = text;
    emit textsChanged();
}

void LoginController::setPasswordHidden(bool hidden)
{
    if (m_passwordHidden == hidden)
        return;
    m_passwordHidden = hidden;
    emit passwordHiddenChanged();
}

QString LoginController::lang() const
{
    return L::lang();
}

void LoginController::stateChanged()
{
    // The saved lines button is decided once, when the screen is made over the state.
    if (m_seenState || !state())
        return;
    m_seenState = true;
    m_hasLocalLines = state()->hasLocalLines();
    emit localLinesChanged();
}

void LoginController::signIn()
{
    fireAndForget(go());
}

void LoginController::resumeGuest()
{
    if (state())
        state()->resumeGuest();
}

void LoginController::setLang(const QString &code)
{
    if (state())
        state()->setLang(code);
}

// The three values share one signal, so it is emitted only when at least one of them differs.
void LoginController::setProgress(bool busy, bool codeStep, const QString &error)
{
    if (m_busy == busy && m_codeStep == codeStep && m_error == error)
        return;
    m_busy = busy;
    m_codeStep = codeStep;
    m_error = error;
    emit progressChanged();
}

QCoro::Task<void> LoginController::go()
{
    AppState *appState = state();
    const QString login = m_login.trimmed();
    // The password is taken as typed: one of spaces counts as entered.
    if (m_busy || !appState || login.isEmpty() || m_password.isEmpty())
        co_return;
    // The code step stays as it was while the request runs; only the previous error is cleared.
    setProgress(true, m_codeStep, {});
    // The code is sent only in the code step, so the first attempt goes without one.
    const QString code = m_codeStep ? m_code.trimmed() : QString();
    // The screen can be destroyed while the login is awaited, so the pointer is checked before
    // progress is touched again.
    QPointer<LoginController> self(this);
    QString failure;
    bool codeAsked = false;
    try {
        co_await appState->login(login, m_password, code);
    } catch (const ApiException &refused) {
        // Once the code step is shown it stays shown on later failures, because the last call ORs
        // it in.
        codeAsked = refused.error == QLatin1String("otp_required");
        failure = codeAsked ? QString() : refused.message;
    } catch (...) {
        failure = L::t(QStringLiteral("loading_error"));
    }
    // After a sign-in the root router has replaced the screen.
    if (self)
        setProgress(false, m_codeStep || codeAsked, failure);
}

} // namespace zelto
