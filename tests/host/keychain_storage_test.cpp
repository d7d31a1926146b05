/*
 * Checks KeychainStorage against a real Secret Service that SecretServiceSession starts on a
 * private bus. A value over 10 KB that contains newlines must round-trip, and the system's
 * secret-tool must see it under the user and server attributes. Overwriting, removing and removing
 * again must behave as expected. Each asynchronous call is driven to completion with awaitTask
 * before the next one starts, so the calls happen in the written order.
 */
#include "common/task_wait.h"
#include "plugins/keychain_storage.h"
#include "secret_service_session.h"

#include <gtest/gtest.h>

using zelto::KeychainStorage;
using zelto::testing::awaitTask;

namespace {

// Twenty local lines as the app keeps them: over 10 KB in one value.
QString twentyLines()
{
    QStringList lines;
    for (int i = 0; i < 20; ++i) {
        // Each entry carries 400 copies of a different letter, so no two entries are alike and
        // twenty of them pass 10 KB.
        lines.append(QStringLiteral(R"({"id":"line-%1","kind":"xtream","server":"http://panel%1.example:8080",)"
                                    R"("user":"viewer%1","pass":"s3cr3t-%1","name":"%2"})")
                         .arg(i)
                         .arg(QString(400, QChar(char16_t(u'a' + i)))));
    }
    return QLatin1Char('[') + lines.join(QStringLiteral(",\n")) + QLatin1Char(']');
}

} // namespace

TEST(KeychainStorage, KeepsValuesInTheSecretService)
{
    SecretServiceSession session;
    // Without the private session no Secret Service is reachable, so the test stops here and
    // prints the reason.
    ASSERT_TRUE(session.failure().isEmpty()) << session.failure().toStdString();
    const QString service = QStringLiteral("Zelto TV test");
    KeychainStorage storage(service);
    const QString lines = twentyLines();
    // These two checks guard the fixture itself: the value must really exceed 10 KB and hold
    // nineteen newlines between its twenty entries.
    ASSERT_GT(lines.toUtf8().size(), 10000);
    ASSERT_EQ(lines.count(QLatin1Char('\n')), 19);

    // The keyring is new, so the key is absent before the first write.
    EXPECT_EQ(awaitTask(storage.read(QStringLiteral("local_lines"))), std::nullopt);
    awaitTask(storage.write(QStringLiteral("local_lines"), lines));
    awaitTask(storage.write(QStringLiteral("refresh_token"), QStringLiteral("rt-1")));
    EXPECT_EQ(awaitTask(storage.read(QStringLiteral("local_lines"))), lines);
    // The value lives in the Secret Service itself, not in a file of the keychain library.
    EXPECT_EQ(session.lookup({"user", "local_lines", "server", service}), lines);

    awaitTask(storage.write(QStringLiteral("refresh_token"), QStringLiteral("rt-2")));
    EXPECT_EQ(awaitTask(storage.read(QStringLiteral("refresh_token"))), QStringLiteral("rt-2"));
    awaitTask(storage.remove(QStringLiteral("refresh_token")));
    EXPECT_EQ(awaitTask(storage.read(QStringLiteral("refresh_token"))), std::nullopt);
    // Removing a key that is already gone must not throw.
    EXPECT_NO_THROW(awaitTask(storage.remove(QStringLiteral("refresh_token"))));
    // Removing refresh_token must leave the other key untouched.
    EXPECT_EQ(awaitTask(storage.read(QStringLiteral("local_lines"))), lines);
}
