/*
 * Holds the registration form, checks its local rules and sends one registration at a time. The
 * country list is a fixed table: its index picks the code and dialling code, starting from the
 * interface language. signUp starts go(), which stops at the first broken rule, otherwise sends
 * the trimmed fields, and on success closes every page and may show the verification notice. busy
 * and error change together through setProgress, with one signal.
 */
#include "screens/register/register_controller.h"

#include "service/records/api_exception.h"
#include "settings/translations.h"
#include "state/app_state.h"
#include "support/async.h"
#include "ui/navigator/navigator.h"
#include "ui/widgets/notices.h"

#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace zelto {

namespace {

// A country code, sent as the country field, with its dialling code.
struct Country {
    const char *code;
    const char *dialCode;
};

// In the order of the drop-down.
constexpr std::array<Country, 14> countries{{
    {"TR", "+90"},
    {"DE", "+49"},
    {"NL", "+31"},
    {"AT", "+43"},
    {"BE", "+32"},
    {"DK", "+45"},
    {"FR", "+33"},
    {"CH", "+41"},
    {"GB", "+44"},
    {"SE", "+46"},
    {"NO", "+47"},
    {"AZ", "+994"},
    {"CY", "+357"},
    {"US", "+1"},
}};

// Unknown codes fall back to the first entry: "GB" gives 8, an unknown code 0.
int countryIndexOf(const QString &code)
{
    for (std::size_t i = 0; i < countries.size(); ++i)
        if (code == QLatin1String(countries[i].code))
            return int(i);
    return 0;
}

qsizetype digitCount(const QString &text)
{
    // Counts only ASCII digits, so "0 532-123 45" has 9 and spaces, dashes and "+" are skipped.
    return std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

// "de" starts at DE, index 1; a language with no mapping starts at TR, index 0.
RegisterController::RegisterController(QObject *parent)
    : AppStateReader(parent), m_countryIndex(countryIndexOf(countryForLanguage(L::lang())))
{}

QString RegisterController::brokenRule(const RegisterForm &form)
{
    // Compiled once; anchored, so the whole trimmed name must be 3 to 32 letters, digits, "_" or
    // ".".
    static const QRegularExpression username(QStringLiteral("^[A-Za-z0-9_.]{3,32}$"));
    if (!username.match(form.username.trimmed()).hasMatch())
        return QStringLiteral("reg_user_rule");
    // Only the presence of an "@" is checked.
    if (!form.email.contains(u'@'))
        return QStringLiteral("reg_mail_rule");
    // The length counts UTF-16 units of the password as typed, untrimmed.
    if (form.password.size() < 8)
        return QStringLiteral("reg_pass_rule");
    // Checked after the length, so a short password reports the length rule even when the repeat
    // differs.
    if (form.repeat != form.password)
        return QStringLiteral("reg_pass_match");
    // Counted on digits alone, so "12 34 56" passes with 6.
    if (digitCount(form.phone) < 6)
        return QStringLiteral("reg_phone_rule");
    if (!form.termsAccepted)
        return QStringLiteral("reg_terms_rule");
    return {};
}

QString RegisterController::countryForLanguage(const QString &lang)
{
    if (lang == QLatin1String("de"))
        return QStringLiteral("DE");
    if (lang == QLatin1String("da"))
        return QStringLiteral("DK");
    if (lang == QLatin1String("en"))
        return QStringLiteral("GB");
    return QStringLiteral("TR");
}

void RegisterController::setText(QString &field, const QString &text)
{
    // Every text field shares textsChanged, so an equal write emits nothing and a real change
    // notifies all text properties.
    if (field == text)
        return;
    field = text;
    emit textsChanged();
}

void RegisterController::setTermsAccepted(bool accepted)
{
    if (m_form.termsAccepted == accepted)
        return;
    m_form.termsAccepted = accepted;
    emit termsAcceptedChanged();
}

void RegisterController::setPasswordHidden(bool hidden)
{
    if (m_passwordHidden == hidden)
        return;
    m_passwordHidden = hidden;
    emit passwordHiddenChanged();
}

QStringList RegisterController::countryChoices() const
{
    QStringList choices;
    for (const Country &country : countries)
        choices.append(QLatin1String(country.code) + u' ' + QLatin1String(country.dialCode));
    return choices;
}

void RegisterController::setCountryIndex(int index)
{
    // Out-of-range indexes are dropped, which keeps country() and dialCode() inside the table.
    if (index < 0 || index >= int(countries.size()) || index == m_countryIndex)
        return;
    m_countryIndex = index;
    emit countryChanged();
}

QString RegisterController::country() const
{
    return QLatin1String(countries[std::size_t(m_countryIndex)].code);
}

QString RegisterController::dialCode() const
{
    return QLatin1String(countries[std::size_t(m_countryIndex)].dialCode);
}

void RegisterController::setProgress(bool busy, const QString &error)
{
    // Notifies only when busy or the error actually changes.
    if (m_busy == busy && m_error == error)
        return;
    m_busy = busy;
    m_error = error;
    emit progressChanged();
}

void RegisterController::signUp()
{
    fireAndForget(go());
}

QCoro::Task<void> RegisterController::go()
{
    AppState *appState = state();
    // A second press while a request runs, or no state, does nothing.
    if (m_busy || !appState)
        co_return;
    const QString broken = brokenRule(m_form);
    if (!broken.isEmpty()) {
        // The broken rule is shown as the error with busy off, and nothing is sent.
        setProgress(false, L::t(broken));
        co_return;
    }
    // Clears the earlier error as the request starts.
    setProgress(true, {});
    // All text but the password is sent trimmed; terms is always true, as the rule check required
    // it.
    const QJsonObject fields{
        {QStringLiteral("username"), m_form.username.trimmed()},
        {QStringLiteral("email"), m_form.email.trimmed()},
        {QStringLiteral("password"), m_form.password},
        {QStringLiteral("country"), country()},
        {QStringLiteral("phone"), m_form.phone.trimmed()},
        {QStringLiteral("terms"), true},
        {QStringLiteral("lang"), L::lang()},
    };
    QPointer<RegisterController> self(this);
    QString failure;
    try {
        // verify decides whether the e-mail notice is shown below.
        const bool verify = co_await appState->registerAccount(fields);
        if (!self)
            co_return;
        // Taken before the pages close, which takes this screen with them.
        Notices *notices = Notices::of(this);
        if (Navigator *navigator = Navigator::of(this))
            navigator->popAll();
        if (verify && notices)
            notices->show(L::t(QStringLiteral("reg_verify_sent")), verifyNoticeMs);
    } catch (const ApiException &refused) {
        failure = refused.message;
    } catch (...) {
        failure = L::t(QStringLiteral("loading_error"));
    }
    // On success failure stays empty, so busy clears with no error when the controller still
    // exists.
    if (self)
        setProgress(false, failure);
}

} // namespace zelto
