/*
 * Tests for account registration. One test checks the controller's static rule check against a
 * valid form changed one field at a time. The others drive the register screen from the login
 * screen. They cover refused forms that send nothing, what a successful request sends and where
 * the app goes afterwards, the service's refusal, one request at a time, the country drop-down,
 * and the links and ways back. The fake service, clock and link launcher show what the screen
 * sent, opened and timed.
 */
#include "../screen_test.h"
#include "common/event_bound.h"
#include "common/wait_for.h"
#include "screens/register/register_controller.h"
#include "settings/translations.h"

using namespace zelto;
using namespace zelto::testing;

namespace {

// A form that breaks no rule; each case below changes only what it tests.
RegisterForm validForm()
{
    return {.username = QStringLiteral("ayse_k.2"),
            .email = QStringLiteral("yeni@example.com"),
            .password = QStringLiteral("12345678"),
            .repeat = QStringLiteral("12345678"),
            .phone = QStringLiteral("555 123 45 67"),
            .termsAccepted = true};
}

// An empty expected name means the form breaks no rule.
TEST(RegisterRules, TheFirstBrokenRuleInReadingOrderNamesTheMessage)
{
    const struct {
        const char *name;
        std::function<void(RegisterForm &)> change;
        const char *broken;
    } cases[] = {
        {"everything right", [](RegisterForm &) {}, ""},
        {"a space, two letters and a space", [](RegisterForm &f) { f.username = " ab "; }, "reg_user_rule"},
        {"a hyphen", [](RegisterForm &f) { f.username = "ay-se"; }, "reg_user_rule"},
        {"33 characters", [](RegisterForm &f) { f.username = QString(33, u'a'); }, "reg_user_rule"},
        {"32 characters around spaces", [](RegisterForm &f) { f.username = " " + QString(32, u'a') + " "; }, ""},
        {"three characters", [](RegisterForm &f) { f.username = "a.b"; }, ""},
        {"a letter beyond ASCII", [](RegisterForm &f) { f.username = "ayşe"; }, "reg_user_rule"},
        {"no at sign", [](RegisterForm &f) { f.email = "yeni.example.com"; }, "reg_mail_rule"},
        {"a letter and an at sign", [](RegisterForm &f) { f.email = "a@"; }, ""},
        {"seven characters", [](RegisterForm &f) { f.password = f.repeat = "1234567"; }, "reg_pass_rule"},
        {"eight UTF-16 units in four emoji", [](RegisterForm &f) { f.password = f.repeat = "😀😀😀😀"; }, ""},
        {"the repeat with a space more", [](RegisterForm &f) { f.repeat = "12345678 "; }, "reg_pass_match"},
        {"five digits with spaces", [](RegisterForm &f) { f.phone = "5 5 5 1 2"; }, "reg_phone_rule"},
        {"six digits in brackets and spaces", [](RegisterForm &f) { f.phone = "(555) 1 23"; }, ""},
        {"the terms not accepted", [](RegisterForm &f) { f.termsAccepted = false; }, "reg_terms_rule"},
        {"a bad name before the terms",
         [](RegisterForm &f) {
             f.termsAccepted = false;
             f.username = "a";
         },
         "reg_user_rule"},
        {"everything empty", [](RegisterForm &f) { f = {}; }, "reg_user_rule"},
    };
    for (const auto &c : cases) {
        RegisterForm form = validForm();
        c.change(form);
        EXPECT_EQ(RegisterController::brokenRule(form), QString::fromLatin1(c.broken)) << c.name;
    }
}

class RegisterScreen : public ScreenTest
{
protected:
    void openRegistration()
    {
        start();
        showApp();
        ASSERT_TRUE(shows("loginScreen"));
        clickOn("registerButton");
        ASSERT_TRUE(shows("registerScreen"));
    }
    QObject *form() const { return screen->find(QStringLiteral("registerController")); }
    bool busy() const { return form()->property("busy").toBool(); }
    // The terms box is clicked only when the form accepts them, so the box must start unticked.
    void fillIn(const RegisterForm &typed)
    {
        type("usernameField", typed.username);
        type("emailField", typed.email);
        type("regPasswordField", typed.password);
        type("repeatField", typed.repeat);
        type("phoneField", typed.phone);
        if (typed.termsAccepted)
            clickOn("termsBox");
    }
};

TEST_F(RegisterScreen, ABrokenRuleIsShownAndNothingIsSent)
{
    openRegistration();
    EXPECT_TRUE(screen->waitForFocus("usernameField"));
    RegisterForm typed = validForm();
    typed.termsAccepted = false;
    fillIn(typed);
    clickOn("createAccountButton");
    EXPECT_EQ(textIn("registerError", "errorText"), L::t("reg_terms_rule"));
    EXPECT_FALSE(busy());

    // The name is set straight on the field, replacing what was typed.
    item("usernameField")->setProperty("text", QStringLiteral("a"));
    item("phoneField")->forceActiveFocus();
    // Return in the phone field submits the form, just as the button does.
    screen->click(Qt::Key_Return);
    EXPECT_EQ(textIn("registerError", "errorText"), L::t("reg_user_rule")) << "the first rule that fails wins";

    // The first request is the right one.
    item("usernameField")->setProperty("text", QStringLiteral(" ayse_k.2 "));
    clickOn("termsBox");
    clickOn("createAccountButton");
    ASSERT_TRUE(waitUntil([&] { return state->signedIn(); }));
    ASSERT_EQ(requests("/auth/register"), 1);
    const QJsonObject sent = bodyOf(requestsOf("/auth/register").constFirst());
    EXPECT_EQ(sent, (QJsonObject{{"username", "ayse_k.2"},
                                 {"email", "yeni@example.com"},
                                 {"password", "12345678"},
                                 {"country", "GB"},
                                 {"phone", "555 123 45 67"},
                                 {"terms", true},
                                 {"lang", "en"}}));
}

TEST_F(RegisterScreen, AnAccountThatMustVerifyItsMailGoesOnWithTheEightSecondNotice)
{
    service.setVerifyEmail(true);
    openRegistration();
    fillIn(validForm());
    item("phoneField")->forceActiveFocus();
    // Submitting with Return from the phone field.
    screen->click(Qt::Key_Return);
    ASSERT_TRUE(gone("registerScreen"));
    // The register screen is popped off the navigator, leaving the root router to show the
    // chooser.
    EXPECT_EQ(navigator().depth(), 0);
    EXPECT_TRUE(shows("profilesScreen")) << "the root router goes on as after a sign-in";
    EXPECT_TRUE(notices().shown());
    EXPECT_EQ(notices().text(), L::t("reg_verify_sent"));
    // The verification notice lasts exactly eight seconds: shown at 7999 ms, gone at 8000 ms.
    clock.advance(7999);
    EXPECT_TRUE(notices().shown());
    clock.advance(1);
    EXPECT_FALSE(notices().shown());
}

TEST_F(RegisterScreen, WithoutAVerificationThereIsNoNotice)
{
    openRegistration();
    fillIn(validForm());
    clickOn("createAccountButton");
    ASSERT_TRUE(gone("registerScreen"));
    EXPECT_TRUE(shows("profilesScreen"));
    EXPECT_FALSE(notices().shown());
}

TEST_F(RegisterScreen, TheServicesRefusalIsShownWithTheTextsKept)
{
    openRegistration();
    RegisterForm typed = validForm();
    // The fake service refuses the name "ayse" with its own message.
    typed.username = QStringLiteral("ayse");
    fillIn(typed);
    clickOn("createAccountButton");
    ASSERT_TRUE(waitUntil([&] { return isShown("registerError") && !busy(); }));
    EXPECT_EQ(textIn("registerError", "errorText"), "Bu kullanıcı adı veya e-posta kullanılıyor");
    // Every typed field still holds its text after the refusal.
    for (const auto &[field, typedText] : {std::pair{"usernameField", typed.username},
                                           {"emailField", typed.email},
                                           {"regPasswordField", typed.password},
                                           {"phoneField", typed.phone}})
        EXPECT_EQ(text(field), typedText) << field;
    EXPECT_TRUE(isShown("registerScreen"));
    EXPECT_FALSE(state->signedIn());
}

TEST_F(RegisterScreen, OneRegistrationAtATime)
{
    openRegistration();
    service.holdNextAnswer("POST", "/auth/register");
    fillIn(validForm());
    item("phoneField")->forceActiveFocus();
    screen->click(Qt::Key_Return);
    // The second Return arrives while the first request is held.
    screen->click(Qt::Key_Return);
    EXPECT_TRUE(busy());
    // While busy the button shows its busy ring.
    EXPECT_TRUE(itemIn("createAccountButton", "busyRing")->isVisible());
    ASSERT_TRUE(waitUntil([&] { return service.heldCount() == 1; }));
    service.releaseHeld();
    ASSERT_TRUE(gone("registerScreen"));
    // Only one registration request reached the service.
    EXPECT_EQ(requests("/auth/register"), 1);
}

TEST_F(RegisterScreen, TheCountryFollowsTheLanguageAndTheDropDown)
{
    const struct {
        const char *lang;
        const char *country;
        const char *prefix;
        const char *hint;
    } languages[] = {
        {"de", "DE +49", "+49 ", ""},
        {"tr", "TR +90", "+90 ", "5XX XXX XX XX"},
        {"da", "DK +45", "+45 ", ""},
        {"en", "GB +44", "+44 ", ""},
    };
    // Started once; each language re-shows the app and opens registration afresh.
    start();
    for (const auto &l : languages) {
        state->setLang(QString::fromLatin1(l.lang));
        showApp();
        clickOn("registerButton");
        ASSERT_TRUE(shows("registerScreen"));
        EXPECT_EQ(textIn("countryBox", "dropDownText"), l.country) << l.lang;
        item("phoneField")->forceActiveFocus();
        EXPECT_EQ(textIn("phoneField", "fieldPrefix"), l.prefix) << l.lang;
        EXPECT_TRUE(itemIn("phoneField", "fieldPrefix")->isVisible());
        // Only Turkish has a phone hint.
        EXPECT_EQ(item("phoneField")->property("placeholderText").toString(), l.hint) << l.lang;
    }

    // Keys: the list opens on the current country; arrow down and OK choose the next one.
    item("countryBox")->forceActiveFocus();
    screen->click(Qt::Key_Return);
    // The list opens focused on the current country, English's GB, which is the ninth entry.
    ASSERT_TRUE(screen->waitForFocus("dropDownChoice8"));
    screen->click(Qt::Key_Down);
    screen->click(Qt::Key_Return);
    ASSERT_TRUE(gone("dropDownChoices"));
    // Down from GB lands on SE, which sets both the box text and the controller's country.
    EXPECT_EQ(textIn("countryBox", "dropDownText"), "SE +46");
    EXPECT_EQ(form()->property("country").toString(), "SE");
    // Focus returns to the box after a choice.
    EXPECT_EQ(screen->focusedName(), "countryBox");
    // The mouse.
    clickOn("countryBox");
    ASSERT_TRUE(shows("dropDownChoice1"));
    clickOn("dropDownChoice1");
    ASSERT_TRUE(gone("dropDownChoices"));
    // The second entry carries the +49 dial code.
    EXPECT_EQ(form()->property("dialCode").toString(), "+49");
}

TEST_F(RegisterScreen, TheTermsLinksAndTheWayBack)
{
    openRegistration();
    clickOn("regTermsLink");
    clickOn("regPrivacyLink");
    EXPECT_EQ(launcher->opened, (QList<QUrl>{QUrl("https://www.zelto.example/kullanim-kosullari"),
                                             QUrl("https://www.zelto.example/gizlilik-politikasi")}));
    // The links open their addresses through the launcher and leave the terms box unticked.
    EXPECT_FALSE(form()->property("termsAccepted").toBool()) << "the links do not tick the box";
    clickOn("haveAccountButton");
    EXPECT_TRUE(gone("registerScreen"));
    clickOn("registerButton");
    ASSERT_TRUE(shows("registerScreen"));
    screen->click(Qt::Key_Escape);
    EXPECT_TRUE(gone("registerScreen"));
    EXPECT_TRUE(isShown("loginScreen"));
}

TEST_F(RegisterScreen, InEachLanguage)
{
    start();
    for (const QString code : {"tr", "en", "de", "da"}) {
        state->setLang(code);
        showApp();
        useTranslations();
        clickOn("registerButton");
        ASSERT_TRUE(shows("registerScreen"));
        EXPECT_EQ(text("haveAccountButton"), L::t("have_account"));
        photograph("register-" + code);
    }
    RegisterForm typed = validForm();
    // A repeat that does not match, so the photograph shows a refused form.
    typed.repeat = QStringLiteral("1234");
    fillIn(typed);
    clickOn("createAccountButton");
    photograph("register-refused-da");
    clickOn("countryBox");
    ASSERT_TRUE(shows("dropDownChoices"));
    // The dialog's fade must end within the event bound before the photograph.
    ASSERT_TRUE(waitFor([&] { return item("dialog")->parentItem()->opacity() == 1; }, eventBoundMs));
    photograph("register-countries-da");
}

} // namespace
