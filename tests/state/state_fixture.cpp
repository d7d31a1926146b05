/*
 * Sets up each state test over a fake service, fake clock and in-memory stores. The constructor
 * fixes the language and adds the account with its one service line. fresh() builds an AppState
 * over the same shared secure store, preferences and service config, so a second call acts as a
 * restart. start(), startSignedIn() and startWatching() each build on the one before.
 * HeldSecureStorage answers reads at once but sends writes and removals through a gate that hold()
 * raises and letThrough() fires.
 */
#include "state_fixture.h"
#include "common/wait_for.h"

#include "settings/translations.h"

#include <QJsonDocument>

namespace zelto::testing {

namespace {

// An address where nothing answers: content sources over it fail at once.
const QString deadServer = QStringLiteral("http://127.0.0.1:9");

} // namespace

// The gate pointer is copied, so the signal outlives a letThrough() that clears m_gate while this
// call waits. m_waiting counts the calls parked here, which tests poll through waiting().
QCoro::Task<void> HeldSecureStorage::passGate()
{
    if (const std::shared_ptr<CompletionSignal> gate = m_gate) {
        ++m_waiting;
        co_await gate->wait();
        --m_waiting;
    }
}

QCoro::Task<void> HeldSecureStorage::write(QString key, QString value)
{
    co_await passGate();
    co_await m_inner.write(std::move(key), std::move(value));
}

QCoro::Task<void> HeldSecureStorage::remove(QString key)
{
    co_await passGate();
    co_await m_inner.remove(std::move(key));
}

// A second hold() keeps the gate already raised, so one letThrough() releases every change waiting
// on it.
void HeldSecureStorage::hold()
{
    if (!m_gate)
        m_gate = std::make_shared<CompletionSignal>();
}

// The gate is cleared before it fires, so changes made afterwards pass straight through. Without a
// hold, nothing happens.
void HeldSecureStorage::letThrough()
{
    if (const std::shared_ptr<CompletionSignal> gate = std::exchange(m_gate, nullptr))
        gate->fire();
}

StateTest::StateTest()
{
    L::setLang(QStringLiteral("tr"));
    account = service.addAccount("ayse", "ayse@example.com", "secret");
    serviceLine = addServiceLine();
}

StateTest::~StateTest()
{
    state.reset();
    // Calls still under way end against the fakes, not against the next test's.
    settle();
}

AppState &StateTest::fresh(const QString &deviceLanguage)
{
    state.reset();
    AppState::Platform platform;
    platform.service = serviceConfig;
    platform.secure = secure;
    platform.preferences = prefs;
    platform.deviceLanguage = deviceLanguage;
    state = std::make_unique<AppState>(std::move(platform));
    return *state;
}

ServiceConfig StateTest::unreachableService()
{
    return ServiceConfig(deadServer + QStringLiteral("/api/v1"), FakeService::accessToken);
}

AppState &StateTest::start()
{
    fresh();
    awaitTask(state->init());
    return *state;
}

AppState &StateTest::startSignedIn()
{
    // This writes to the secure store before any state exists, so init() finds a stored refresh
    // token.
    awaitTask(secure->write("refresh", service.openSession(account).refresh));
    return start();
}

AppState &StateTest::startWatching(qint64 profileId)
{
    startSignedIn();
    select(profileId);
    settle();
    return *state;
}

qint64 StateTest::addServiceLine(QJsonObject fields)
{
    QJsonObject line{{"label", "Zelto"},
                     {"status", "active"},
                     {"screens", 2},
                     {"xtream", QJsonObject{{"server", deadServer}, {"username", "z"}, {"password", "zp"}}}};
    // Fields the test gives overwrite the defaults key by key. For example, {"status","expired"}
    // replaces only the status and keeps the label, screens and xtream block.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        line.insert(it.key(), it.value());
    return service.addLine(account, line);
}

qint64 StateTest::addProfile(const QString &name, QJsonObject fields, const QString &pin)
{
    fields.insert("name", name);
    // Missing kids and adult flags default to false and a missing sub_id to null. Values the test
    // gives are kept.
    for (const char *key : {"kids", "adult"})
        if (!fields.contains(key))
            fields.insert(key, false);
    if (!fields.contains("sub_id"))
        fields.insert("sub_id", QJsonValue::Null);
    return service.addProfile(account, fields, pin);
}

void StateTest::select(qint64 profileId, std::optional<QString> pin)
{
    awaitTask(state->selectProfile(profileRecord(profileId), pin));
}

bool StateTest::waitUntil(const std::function<bool()> &condition, int boundMs)
{
    return waitFor(condition, boundMs);
}

void StateTest::settle()
{
    EXPECT_TRUE(transport.waitUntilQuiet()) << transport.running() << " requests of the state still running";
}

QJsonArray StateTest::storedLocalLines()
{
    const std::optional<QString> text = awaitTask(secure->read("ext_local"));
    // With no stored entry the result is an empty array. Text that is not a JSON array also yields
    // an empty array, since QJsonDocument::array() returns one in that case.
    return text ? QJsonDocument::fromJson(text->toUtf8()).array() : QJsonArray();
}

void StateTest::storeLocalLines(const QJsonArray &lines)
{
    awaitTask(secure->write("ext_local", QString::fromUtf8(QJsonDocument(lines).toJson(QJsonDocument::Compact))));
}

QJsonObject StateTest::xtreamFields(const QString &server, const QString &user, const QString &password)
{
    return {{"kind", "xtream"}, {"server", server}, {"username", user}, {"password", password}};
}

} // namespace zelto::testing
