#pragma once

#include "service/readers.h"
#include "service/records/records.h"
#include "service/reply.h"
#include "service/service_config.h"
#include "support/http_transport.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <optional>

#include <qcorotask.h>

namespace zelto {

// Changes of the per-profile data in the order they were made; a removed key has a null value.
using DataChanges = QList<QPair<QString, QJsonValue>>;

// The one client of the service's web API. It holds no session: the user and profile tokens are
// given by the caller with every call. Replies become records or ApiException; time-outs and
// connection failures of the transport pass through unchanged. The client must outlive the calls
// it started (the app state keeps one for the whole run).
class ZeltoApi
{
public:
    // The service's replies are records of one account, a few hundred KB at the most: a longer
    // one fails as HttpBodyTooLarge before it is read.
    static constexpr qint64 replyCap = qint64(16) << 20;

    explicit ZeltoApi(ServiceConfig config = ServiceConfig::load(), HttpTransport *client = nullptr);

    // Told the title and message of a maintenance reply before its caller sees the failure.
    MaintenanceHandler onMaintenance;

    const ServiceConfig &config() const { return m_config; }

    QCoro::Task<Session> login(QString login, QString password, QString code = {});
    QCoro::Task<RegisterResult> registerAccount(QJsonObject fields);
    QCoro::Task<Session> refresh(QString refreshToken);

    QCoro::Task<ProfileList> profiles(QString userToken);
    QCoro::Task<QString> selectProfile(QString userToken, qint64 profileId, std::optional<QString> pin);
    QCoro::Task<Profile> saveProfile(QString userToken, QJsonObject fields);
    QCoro::Task<void> deleteProfile(QString userToken, qint64 profileId, std::optional<QString> pin);
    QCoro::Task<QJsonObject> profileData(QString userToken, QString profileToken, qint64 lineId);
    QCoro::Task<void> saveProfileData(QString userToken, QString profileToken, DataChanges changes);

    QCoro::Task<WebExtra> webtvExtra(QString userToken, QString profileToken);
    QCoro::Task<AdultList> webtvAdult(QString userToken);
    // The preview clip's address once the service has it ready; none otherwise, also on failure.
    QCoro::Task<std::optional<QString>> clip(QString userToken, qint64 id, QString name, bool series);
    // A viewing report; never fails.
    QCoro::Task<void> watched(QString userToken, QString kind, QString name, QString icon, qint64 id);
    QCoro::Task<QList<SearchHit>> search(QString userToken, QString query);
    QCoro::Task<QJsonObject> rtConfig(QString userToken);

    QCoro::Task<QList<Subscription>> lineAdd(QString userToken, QJsonObject fields);
    QCoro::Task<QList<Subscription>> lineUpdate(QString userToken, qint64 lineId, QJsonObject fields);
    QCoro::Task<QList<Subscription>> lineDelete(QString userToken, qint64 lineId);
    // The provider's report on a user line; never fails.
    QCoro::Task<void> lineStatus(QString userToken, qint64 lineId, QJsonObject status);
    QCoro::Task<void> deleteAccount(QString userToken, QString password);

    QCoro::Task<QJsonObject> vodHeat(QString userToken, QString kind, qint64 id, QString host);
    // A heat report or thumbnail; never fails.
    QCoro::Task<void> vodHeatAdd(QString userToken, QJsonObject body);
    // A stream-slot operation ("claim", "beat", "release"): fails only with ScreenBusy, a
    // time-out or a connection failure; every other answer counts as accepted.
    QCoro::Task<void> screen(QString userToken, QString profileToken, QString op, qint64 lineId, QString screenToken,
                             QString title = {}, bool force = false);

    QCoro::Task<std::optional<AppRelease>> appRelease();
    // Whether the service still answers 503; true when it cannot be reached.
    QCoro::Task<bool> stillMaintenance();

    // Checks Xtream Codes credentials against the panel itself: none when they are good and the
    // account is active, "auth", "net", or "status:" followed by the panel's status. Never fails.
    static QCoro::Task<std::optional<QString>> testXtream(QString server, QString username, QString password);

private:
    struct Tokens {
        std::optional<QString> user;
        std::optional<QString> profile;
    };
    static Tokens user(const QString &userToken) { return {userToken, std::nullopt}; }
    static Tokens userAndProfile(const QString &userToken, const QString &profileToken)
    {
        return {userToken, profileToken};
    }

    QCoro::Task<HttpResponse> exchange(QByteArray method, QString path, QByteArray body, Tokens tokens, int timeoutMs);
    QCoro::Task<QJsonObject> get(QString path, Tokens tokens = {}, int timeoutMs = defaultTimeoutMs);
    QCoro::Task<QJsonObject> post(QString path, QJsonObject body, Tokens tokens = {}, int timeoutMs = defaultTimeoutMs);
    HttpHeaders headers(const Tokens &tokens) const;
    HttpTransport &client() const;

    static constexpr int defaultTimeoutMs = 25000;

    ServiceConfig m_config;
    HttpTransport *m_client;
};

} // namespace zelto
