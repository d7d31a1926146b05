// The Linux wake lock against an idle service of the test's own on a private session bus.
#include "common/event_bound.h"
#include "common/wait_for.h"
#include "plugins/screen_saver_wake_lock.h"
#include "session_bus.h"

#include <QDBusConnection>
#include <QTest>
#include <gtest/gtest.h>

using zelto::ScreenSaverWakeLock;
using zelto::testing::waitFor;

namespace {

// One time bound for every asynchronous wait in these tests.
constexpr int bound = zelto::testing::eventBoundMs;

// The session's idle service: hands out cookies and records what it was asked.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    QStringList inhibitedBy;
    QList<uint> released;
    // Cookies count up from here, so the first Inhibit returns 41 and the second 42, as the tests
    // expect.
    uint lastCookie = 40;

public slots:
    // The method name and arguments follow the ScreenSaver interface, so the lock's call lands
    // here. Each call is recorded as "application: reason".
    uint Inhibit(const QString &application, const QString &reason)
    {
        inhibitedBy.append(application + QStringLiteral(": ") + reason);
        return ++lastCookie;
    }
    void UnInhibit(uint cookie) { released.append(cookie); }
};

class ScreenSaverWakeLockTest : public ::testing::Test
{
protected:
    // The test aborts when the private dbus-daemon did not come up.
    void SetUp() override { ASSERT_TRUE(bus.failure().isEmpty()) << bus.failure().toStdString(); }

    void TearDown() override
    {
        // Named connections stay in Qt's registry until they are disconnected. Dropping both lets
        // the next test connect under the same names to its own new bus.
        QDBusConnection::disconnectFromBus(QStringLiteral("idle-service"));
        QDBusConnection::disconnectFromBus(QStringLiteral("player"));
    }

    // The fake is registered on its own connection, apart from the player's. Calls from the lock
    // therefore travel through the daemon, as they would to a real idle service.
    void startIdleService()
    {
        QDBusConnection service = QDBusConnection::connectToBus(bus.address(), QStringLiteral("idle-service"));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
        ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &idleService,
                                           QDBusConnection::ExportAllSlots));
    }

    // While the "player" connection exists, each call returns that same connection.
    QDBusConnection playerBus() const { return QDBusConnection::connectToBus(bus.address(), QStringLiteral("player")); }

    SessionBus bus;
    FakeScreenSaver idleService;
};

TEST_F(ScreenSaverWakeLockTest, InhibitsWhileHeldAndGivesTheCookieBack)
{
    startIdleService();
    auto lock = std::make_unique<ScreenSaverWakeLock>(playerBus());
    lock->setHeld(true);
    // A second hold while already held must not send another Inhibit; the single entry checked in
    // inhibitedBy shows this.
    lock->setHeld(true);
    ASSERT_TRUE(waitFor([&] { return lock->inhibited(); }, bound));
    lock->setHeld(false);
    // The release is asynchronous, so the test waits for it to arrive before checking.
    ASSERT_TRUE(waitFor([&] { return !idleService.released.isEmpty(); }, bound));
    EXPECT_EQ(idleService.inhibitedBy, QStringList{"Zelto TV: Playing video"});
    EXPECT_EQ(idleService.released, QList<uint>{41});

    lock->setHeld(true);
    ASSERT_TRUE(waitFor([&] { return lock->inhibited(); }, bound));
    lock.reset(); // the app ends while video plays
    // Destroying the lock while it holds must hand back cookie 42.
    ASSERT_TRUE(waitFor([&] { return idleService.released.size() == 2; }, bound));
    EXPECT_EQ(idleService.released.last(), 42u);
}

TEST_F(ScreenSaverWakeLockTest, LettingGoBeforeTheAnswerStillGivesTheCookieBack)
{
    startIdleService();
    auto lock = std::make_unique<ScreenSaverWakeLock>(playerBus());
    lock->setHeld(true);
    lock->setHeld(false); // the service has not answered yet
    ASSERT_TRUE(waitFor([&] { return !idleService.released.isEmpty(); }, bound));
    // The cookie that arrives after the release request must still be given back.
    EXPECT_EQ(idleService.released, QList<uint>{41});
    EXPECT_FALSE(lock->inhibited());
}

} // namespace

#include "screen_saver_wake_lock_test.moc"
