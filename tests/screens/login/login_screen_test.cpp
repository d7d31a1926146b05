/*
 * Drives the sign-in screen through the shared screen-test harness. Each test starts the app,
 * shows it at a chosen size and works on named QML items by typing, clicking and pressing keys. It
 * then checks both what the screen shows and which bodies reached the fake service's /auth/login
 * endpoint. The fixture's helpers read the controller's busy flag, count login requests and poll
 * the app state until it reports a sign-in.
 */
#include "../screen_test.h"
#include "settings/translations.h"

#include <QPointer>

using namespace zelto;
using namespace zelto::testing;

namespace {

// Fixture whose helpers look items up by object name on every call, so they always see the view
// that is currently shown.
class LoginScreen : public ScreenTest
{
protected:
    // The default is a 1280x720 desktop window; tv set to true gives the remote-driven layout used
    // by the television test.
    void openSignIn(QSize size = {1280, 720}, bool tv = false)
    {
        start();
        showApp(size, tv);
        ASSERT_TRUE(shows("loginScreen"));
    }
    // Looked up afresh on each call, so it cannot be used once the screen has been reset.
    QObject *form() const { return screen->find(QStringLiteral("loginController")); }
    // True while a sign-in request is waiting for its answer, as the double-submit test shows.
    bool busy() const { return form()->property("busy").toBool(); }
    // Counts every request the fake service received on that path, refused ones included.
    int logins() const { return requests("/auth/login"); }
    bool signedIn() const
    {
        // Polls rather than checking once, because the signed-in state only changes after the
        // service's answer has been handled asynchronously.
        return waitUntil([&] { return state->signedIn(); });
    }
};

TEST_F(LoginScreen, SignsInWithTheTrimmedLoginAndThePasswordAsTyped)
{
    openSignIn();
    // Without useTranslations each label shows "tr:" followed by its key, so these checks pin
    // which key the screen uses rather than its wording.
    EXPECT_EQ(text("loginTitle"), "tr:login_title");
    EXPECT_EQ(text("loginSubtitle"), "tr:login_sub");
    // The login is sent with its surrounding spaces removed; the password keeps every character as
    // typed.
    type("loginField", "  ayse  ");
    type("passwordField", "secret");
    // Return in a field submits the form just as the button does.
    screen->click(Qt::Key_Return);

    ASSERT_TRUE(signedIn());
    ASSERT_EQ(logins(), 1);
    const QJsonObject sent = bodyOf(requestsOf("/auth/login").constFirst());
    EXPECT_EQ(sent.value("login").toString(), "ayse");
    EXPECT_EQ(sent.value("password").toString(), "secret");
    // Without a code step the body carries no otp key at all.
    EXPECT_FALSE(sent.contains("otp"));
    // A successful sign-in moves the app on to profile selection.
    EXPECT_TRUE(shows("profilesScreen"));
}

TEST_F(LoginScreen, WithoutALoginOrAPasswordNothingIsSentOrSaid)
{
    openSignIn();
    // The three cases are a login of spaces only (empty once trimmed), an empty password, and both
    // fields empty.
    const struct {
        const char *login;
        const char *password;
    } incomplete[] = {{"   ", "secret"}, {"ayse", ""}, {"", ""}};
    // Each case is tried both with the button and with Return in the password field; neither may
    // start a request or show an error.
    for (const auto &c : incomplete) {
        // Setting the text property replaces the whole field, so nothing is left over from the
        // previous case.
        item("loginField")->setProperty("text", QString::fromUtf8(c.login));
        item("passwordField")->setProperty("text", QString::fromUtf8(c.password));
        clickOn("signInButton");
        // Focus is moved to the password field so that Return reaches the form rather than the
        // button.
        item("passwordField")->forceActiveFocus();
        screen->click(Qt::Key_Return);
        // Streaming the login names the failing case in the test output.
        EXPECT_FALSE(busy()) << c.login;
        EXPECT_FALSE(isShown("loginError")) << c.login;
    }
    // A password of spaces counts as entered: this is the first request.
    item("loginField")->setProperty("text", QStringLiteral("ayse"));
    // Unlike the login, the password is not trimmed, so three spaces count as a real password.
    item("passwordField")->setProperty("text", QStringLiteral("   "));
    clickOn("signInButton");
    // The fake service refuses this password, and the error that appears proves the request went
    // out.
    ASSERT_TRUE(waitUntil([&] { return isShown("loginError"); }));
    // Exactly one request here means none of the six incomplete attempts sent anything.
    ASSERT_EQ(logins(), 1);
    EXPECT_EQ(bodyOf(requestsOf("/auth/login").constFirst()).value("password").toString(), "   ");
}

TEST_F(LoginScreen, ARefusalShowsTheServicesMessageAsPlainTextAndKeepsTheTexts)
{
    openSignIn();
    type("loginField", "ayse");
    type("passwordField", "wrong");
    clickOn("signInButton");
    ASSERT_TRUE(waitUntil([&] { return isShown("loginError"); }));
    // The service's own message is shown verbatim, not replaced by a translated text.
    EXPECT_EQ(textIn("loginError", "errorText"), "Kullanıcı adı veya şifre hatalı");
    EXPECT_FALSE(busy());
    // A refusal clears neither field, so the user can correct one character instead of retyping
    // everything.
    EXPECT_EQ(text("loginField"), "ayse");
    EXPECT_EQ(text("passwordField"), "wrong");
    EXPECT_FALSE(state->signedIn());

    // Editing leaves the message; the next attempt clears it.
    service.enqueue("POST", "/auth/login",
                    ScriptedReply::json(R"({"ok":false,"error":"locked","message":"<b>Hesap</b> kilitli"})", 403));
    // The next answer is queued as a 403 whose message contains markup; appending a character to
    // the password must not hide the old error.
    type("passwordField", "!");
    EXPECT_TRUE(isShown("loginError"));
    clickOn("signInButton");
    ASSERT_TRUE(waitUntil([&] { return textIn("loginError", "errorText") == "<b>Hesap</b> kilitli"; }));
    // Plain-text format makes the bold tags appear literally instead of being rendered.
    EXPECT_EQ(itemIn("loginError", "errorText")->property("textFormat").toInt(), int(Qt::PlainText));
    // Two requests in total: the first refusal and this locked answer.
    EXPECT_EQ(logins(), 2);
}

TEST_F(LoginScreen, WhenTheServiceCannotBeReachedTheScreenSaysSo)
{
    // The config is replaced before openSignIn so the app starts against a service it cannot
    // reach.
    serviceConfig = unreachableService();
    openSignIn();
    type("loginField", "ayse");
    type("passwordField", "secret");
    clickOn("signInButton");
    ASSERT_TRUE(waitUntil([&] { return isShown("loginError"); }));
    // A connection failure shows the generic loading_error text, since there is no service message
    // to show.
    EXPECT_EQ(textIn("loginError", "errorText"), L::t("loading_error"));
    EXPECT_FALSE(busy());
}

TEST_F(LoginScreen, AnAccountWithACodeAsksForItAndSendsTheTextsAgainWithIt)
{
    // Makes the fake service answer this account's first sign-in by asking for a one-time code.
    service.requireCode(account, true);
    openSignIn();
    type("loginField", "ayse");
    type("passwordField", "secret");
    clickOn("signInButton");
    // The same screen switches to a code step instead of signing in, relabelling its title,
    // subtitle and button.
    ASSERT_TRUE(waitUntil([&] { return isShown("codeField"); }));
    EXPECT_EQ(text("loginTitle"), "tr:otp_title");
    EXPECT_EQ(text("loginSubtitle"), "tr:otp_hint");
    EXPECT_EQ(text("signInButton"), "tr:verify");
    EXPECT_TRUE(screen->waitForFocus("codeField"));
    // Every element of the first step is hidden, including any earlier error.
    for (const char *gone : {"loginField", "passwordField", "registerButton", "savedLinesButton", "loginError"})
        EXPECT_FALSE(isShown(gone)) << gone;

    // Verify with no code sends the sign-in again without one.
    clickOn("signInButton");
    // An empty code still resends login and password, just without otp; waiting for busy to drop
    // as well as for two requests makes sure the answer has been handled.
    ASSERT_TRUE(waitUntil([&] { return logins() == 2 && !busy(); }));
    EXPECT_FALSE(bodyOf(requestsOf("/auth/login").at(1)).contains("otp"));
    EXPECT_TRUE(isShown("codeField"));
    EXPECT_FALSE(isShown("loginError"));

    // The code field accepts at most six characters, so the seventh typed one is dropped.
    type("codeField", "1234567");
    EXPECT_EQ(text("codeField"), "123456") << "no seventh character";
    screen->click(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return isShown("loginError"); }));
    // A wrong code shows the service's message and keeps the code step on screen.
    EXPECT_EQ(textIn("loginError", "errorText"), "Kod hatalı");
    EXPECT_TRUE(isShown("codeField")) << "a wrong code stays in the code step";

    // The field is emptied directly so that it holds only the valid code.
    item("codeField")->setProperty("text", QString());
    // Reads the code the fake service currently expects for this account.
    const QString code = service.pendingCode(account);
    type("codeField", code);
    screen->click(Qt::Key_Return);
    ASSERT_TRUE(signedIn());
    // The final request repeats the first step's login and password alongside the code.
    const QJsonObject last = bodyOf(requestsOf("/auth/login").constLast());
    EXPECT_EQ(last.value("login").toString(), "ayse");
    EXPECT_EQ(last.value("password").toString(), "secret");
    EXPECT_EQ(last.value("otp").toString(), code);
}

TEST_F(LoginScreen, OneSignInAtATimeAndAScreenThatWentIsLeftAlone)
{
    openSignIn();
    // The fake service keeps the next login answer back until releaseHeld, so the request stays in
    // flight.
    service.holdNextAnswer("POST", "/auth/login");
    type("loginField", "ayse");
    type("passwordField", "secret");
    // Two Returns and a button click arrive while the first request is still unanswered.
    screen->click(Qt::Key_Return);
    screen->click(Qt::Key_Return);
    clickOn("signInButton");
    EXPECT_TRUE(busy());
    EXPECT_TRUE(itemIn("signInButton", "busyRing")->isVisible());
    // Only one request reached the service, and it is the one being held.
    ASSERT_TRUE(waitUntil([&] { return logins() == 1 && service.heldCount() == 1; }));

    // The view goes while the request runs: the answer finds no screen to update.
    QPointer<QObject> controller = form();
    // Destroying the view destroys the controller before the held answer arrives.
    screen.reset();
    EXPECT_TRUE(controller.isNull());
    // The released answer still signs the user in through the app state, without touching the
    // controller that is gone.
    service.releaseHeld();
    ASSERT_TRUE(signedIn());
    EXPECT_EQ(logins(), 1);
}

TEST_F(LoginScreen, TheSavedLinesOfAGuestStartGuestMode)
{
    openSignIn();
    // The button only appears once a line has been saved on the device.
    EXPECT_FALSE(isShown("savedLinesButton")) << "no lines saved on this device";

    // Starting with a line and then logging out leaves that line saved for guest use.
    awaitTask(state->startWithLine(xtreamFields(QStringLiteral("http://127.0.0.1:9"))));
    awaitTask(state->logout());
    // Showing the app again rebuilds the sign-in screen, which now finds the saved line.
    showApp();
    ASSERT_TRUE(shows("savedLinesButton"));
    clickOn("savedLinesButton");
    // The button enters guest mode and opens the main shell without any sign-in.
    EXPECT_TRUE(state->guest());
    EXPECT_TRUE(shows("shell"));
}

TEST_F(LoginScreen, TheLinksOpenTheSitesPrivacyAndTermsPages)
{
    openSignIn();
    clickOn("privacyLink");
    clickOn("termsLink");
    // The fake launcher records each opened address in click order.
    EXPECT_EQ(launcher->opened, (QList<QUrl>{QUrl("https://www.zelto.example/gizlilik-politikasi"),
                                             QUrl("https://www.zelto.example/kullanim-kosullari")}));
}

TEST_F(LoginScreen, EachLanguageRelabelsTheScreenAtOnce)
{
    openSignIn();
    // Replaces the "tr:" key labels with real texts, so the checks below compare against L::t.
    useTranslations();
    // Each language button switches the language at once, stores it under the "lang" preference
    // and relabels the screen without a restart.
    for (const QString code : {"tr", "en", "de", "da"}) {
        clickOn(qPrintable("lang_" + code));
        EXPECT_EQ(L::lang(), code);
        EXPECT_EQ(prefs->getString("lang"), code);
        EXPECT_EQ(text("loginTitle"), L::t("login_title")) << code.toStdString();
        EXPECT_EQ(text("registerButton"), L::t("no_account_btn"));
        for (const QString other : {"tr", "en", "de", "da"})
            EXPECT_EQ(item(qPrintable("lang_" + other))->property("current").toBool(), other == code);
        // Saves a screenshot named after the language.
        photograph("login-" + code);
    }
    // After the loop the language is the last one clicked, "da", which the screenshot name below
    // reflects.
    type("loginField", "ayse");
    type("passwordField", "wrong");
    clickOn("signInButton");
    ASSERT_TRUE(waitUntil([&] { return isShown("loginError"); }));
    photograph("login-refused-da");
}

TEST_F(LoginScreen, TheCodeStepPhotographed)
{
    service.requireCode(account, true);
    openSignIn();
    useTranslations();
    type("loginField", "ayse");
    type("passwordField", "secret");
    clickOn("signInButton");
    // Waiting for busy to drop as well means no spinner is left in the screenshot.
    ASSERT_TRUE(waitUntil([&] { return isShown("codeField") && !busy(); }));
    EXPECT_EQ(text("loginTitle"), L::t("otp_title"));
    photograph("login-code-step-en");
}

TEST_F(LoginScreen, OnATelevisionTheRemoteSignsIn)
{
    // A 1920x1080 window in television mode.
    openSignIn({1920, 1080}, true);
    useTranslations();
    // On a television the login field takes the focus at once, unlike on a desktop.
    ASSERT_TRUE(screen->waitForFocus("loginField"));
    // The focused field is read-only until Select opens it for typing.
    EXPECT_TRUE(item("loginField")->property("readOnly").toBool());
    screen->click(Qt::Key_Select);
    screen->typeText("ayse");
    // Down moves the focus from field to field and then on to the button, so the remote alone can
    // sign in.
    screen->click(Qt::Key_Down);
    EXPECT_EQ(screen->focusedName(), "passwordField");
    screen->click(Qt::Key_Select);
    screen->typeText("secret");
    screen->click(Qt::Key_Down);
    EXPECT_EQ(screen->focusedName(), "signInButton");
    photograph("login-tv-en");
    screen->click(Qt::Key_Select);
    ASSERT_TRUE(signedIn());
}

TEST_F(LoginScreen, OnAComputerNoFieldTakesTheFocusAtFirst)
{
    openSignIn();
    // Waiting for a drawn frame makes sure any initial focus would already have been given.
    screen->waitForFrame();
    EXPECT_NE(screen->focusedName(), "loginField");
    // Tab reaches the login field first.
    screen->click(Qt::Key_Tab);
    EXPECT_EQ(screen->focusedName(), "loginField");
}

} // namespace
