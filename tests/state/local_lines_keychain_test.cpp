// The device's own lines in the Secret Service: twenty long lines (playlist addresses with
// tokens of 2 KB) are kept through the application state and read back after a restart.
#include "plugins/keychain_storage.h"
#include "secret_service_session.h"
#include "state_fixture.h"

namespace zelto::testing {
namespace {

class LocalLinesKeychain : public StateTest
{
protected:
    // Builds an AppState over the given secure store with the fixture's service config and
    // preferences; giving a second state the same keychain is what lets the restart read back what
    // the first one stored.
    std::unique_ptr<AppState> stateOver(std::shared_ptr<SecureStorage> store) const
    {
        AppState::Platform platform;
        platform.service = serviceConfig;
        platform.secure = std::move(store);
        platform.preferences = prefs;
        platform.deviceLanguage = QStringLiteral("en");
        return std::make_unique<AppState>(platform);
    }
    static QString longAddress(int line)
    {
        // The token is 2000 copies of one letter picked by the line number (0 gives 'a', 1 gives
        // 'b'), so every address differs and each is over 2000 characters long.
        const QString token(2000, QChar(char16_t(u'a' + line)));
        return QStringLiteral("http://list%1.example.com/get.php?username=viewer&password=%2&type=m3u_plus")
            .arg(line)
            .arg(token);
    }
};

TEST_F(LocalLinesKeychain, TwentyLinesOfTwoKilobytesAreKeptAndReadBack)
{
    SecretServiceSession session;
    // Stops with the session's message when no Secret Service session could be opened.
    ASSERT_TRUE(session.failure().isEmpty()) << session.failure().toStdString();
    const QString service = QStringLiteral("Zelto TV lines test");
    auto keychain = std::make_shared<KeychainStorage>(service);

    std::unique_ptr<AppState> app = stateOver(keychain);
    awaitTask(app->init());
    for (int i = 0; i < 20; ++i) {
        const QJsonObject fields{
            {"kind", "m3u"}, {"label", QStringLiteral("Hat %1").arg(i)}, {"server", longAddress(i)}};
        // The first line goes through startWithLine, which enters guest mode; each later one goes
        // through addLine.
        awaitTask(i == 0 ? app->startWithLine(fields) : app->addLine(fields));
    }
    ASSERT_EQ(app->lines().size(), 20);
    // A twenty-first line is refused with ApiException.
    EXPECT_THROW(awaitTask(app->addLine({{"kind", "m3u"}, {"server", longAddress(20)}})), ApiException);
    const QString stored = session.lookup({"user", "ext_local", "server", service});
    // The stored text must pass 20 × 2000 = 40,000 bytes, so every token is kept whole.
    EXPECT_GT(stored.toUtf8().size(), 20 * 2000);

    app.reset();
    std::unique_ptr<AppState> restarted = stateOver(keychain);
    awaitTask(restarted->init());
    EXPECT_TRUE(restarted->guest()) << "guest mode resumes with the stored lines";
    const QList<Subscription> lines = restarted->lines();
    ASSERT_EQ(lines.size(), 20);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(lines.at(i).m3uUrl, longAddress(i)) << i;
        // Local lines get negative ids in the order added: the first -1, the twentieth -20.
        EXPECT_EQ(lines.at(i).id, -1 - i);
    }
}

} // namespace
} // namespace zelto::testing
