#pragma once

#include "common/catalog_test_kit.h"
#include "common/event_bound.h"
#include "common/fake_clock.h"
#include "common/printers.h"
#include "common/task_wait.h"
#include "common/transport_watch.h"
#include "fakes/service/fake_service.h"
#include "settings/memory_preference_store.h"
#include "settings/secure_store.h"
#include "state/app_state.h"

#include <QJsonArray>
#include <gtest/gtest.h>
#include <memory>

namespace zelto::testing {

// The secure store of the state's tests: in memory, with changes (writes and removals) that wait
// while it is held until they are let through.
class HeldSecureStorage : public SecureStorage
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override { return m_inner.read(std::move(key)); }
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    void hold();
    void letThrough();
    // Changes waiting now.
    int waiting() const { return m_waiting; }

private:
    QCoro::Task<void> passGate();

    MemorySecureStorage m_inner;
    std::shared_ptr<CompletionSignal> m_gate;
    int m_waiting = 0;
};

// The state over the fake service, fake time and in-memory stores, with an empty catalogue
// cache of its own. One account ("ayse") with one active service line; tests add what else
// they need before start().
class StateTest : public CatalogCacheTest
{
protected:
    StateTest();
    ~StateTest() override;

    // A new state over the same stores, as after a restart; the previous one is dropped.
    AppState &fresh(const QString &deviceLanguage = QStringLiteral("en"));
    // fresh() and init, awaited.
    AppState &start();
    // A stored refresh token of the account, then start().
    AppState &startSignedIn();
    // startSignedIn() and the profile selected, with its first data load done.
    AppState &startWatching(qint64 profileId);

    qint64 addServiceLine(QJsonObject fields = {});
    qint64 addProfile(const QString &name, QJsonObject fields = {}, const QString &pin = {});
    Profile profileRecord(qint64 profileId) const { return Profile::fromJson(service.profile(profileId)); }
    void select(qint64 profileId, std::optional<QString> pin = std::nullopt);

    // Runs the event loop until the condition holds (real time, bounded).
    static bool waitUntil(const std::function<bool()> &condition, int boundMs = eventBoundMs);
    // Runs the event loop until no request of the state is running and what their answers
    // started has run (bounded, real time); fails the test past the bound.
    void settle();
    // Requests of an endpoint that reached the service, and those the state has sent so far.
    int requests(const QByteArray &endpoint) const { return int(service.requestsTo(endpoint).size()); }
    int sent(const QByteArray &endpoint) const
    {
        return transport.sentTo(QString::fromLatin1(FakeService::apiPath + endpoint));
    }
    // The local lines as stored in the secure store.
    QJsonArray storedLocalLines();
    void storeLocalLines(const QJsonArray &lines);
    static QJsonObject xtreamFields(const QString &server, const QString &user = QStringLiteral("u"),
                                    const QString &password = QStringLiteral("p"));

    // First in, last out: requests still running at the end find it in place.
    TransportWatch transport;
    FakeClock clock;
    FakeService service;
    std::shared_ptr<PreferenceStore> prefs = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<HeldSecureStorage> secure = std::make_shared<HeldSecureStorage>();
    // Where the state finds the service; unreachableService() puts it where nothing answers.
    ServiceConfig serviceConfig = service.config();
    static ServiceConfig unreachableService();
    std::unique_ptr<AppState> state;
    qint64 account = 0;
    qint64 serviceLine = 0;
};

} // namespace zelto::testing
