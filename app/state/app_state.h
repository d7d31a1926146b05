#pragma once

#include "engine/secure_storage.h"
#include "service/records/records.h"
#include "service/zelto_api.h"
#include "sources/catalog.h"
#include "state/data_records.h"
#include "state/item_list_model.h"
#include "state/session_ticket.h"
#include "state/shell_state_port.h"
#include "support/async.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWebSocket>
#include <memory>
#include <optional>

#include <qcorotask.h>

namespace zelto {

class AppLifecycle;
class PreferenceStore;
class Timer;

// Where the state finds the platform: tests give fakes, the app entry the real ones.
struct AppStatePlatform {
    ServiceConfig service = ServiceConfig::load();
    std::shared_ptr<SecureStorage> secure;        // default: the process-wide secure store
    std::shared_ptr<PreferenceStore> preferences; // default: the process-wide preference store
    QString deviceLanguage;                       // default: the system locale's language
};

// A title to continue: a movie, or a series with the episode watched last.
struct ContinueEntry {
    Item item;
    std::optional<QString> episodeId;
};

// The one application state object: session, lines and their content source, profiles, the
// per-profile data map, the realtime socket, maintenance mode and stream slots. Screens read its
// properties (all notified by changed()) and call its operations. The base is named in full:
// QML's type registration finds it only so.
class AppState : public zelto::ShellStatePort
{
    Q_OBJECT
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(bool guest READ guest NOTIFY changed)
    Q_PROPERTY(bool needSubPick READ needSubPick NOTIFY changed)
    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY changed)
    Q_PROPERTY(qint64 profileId READ profileId NOTIFY changed)
    Q_PROPERTY(bool hasSub READ hasSub NOTIFY changed)
    Q_PROPERTY(qint64 subId READ subId NOTIFY changed)
    Q_PROPERTY(bool inMaintenance READ inMaintenance NOTIFY changed)
    Q_PROPERTY(QString maintTitle READ maintTitleText NOTIFY changed)
    Q_PROPERTY(QString maintMessage READ maintMessageText NOTIFY changed)
    Q_PROPERTY(int tabRequest READ tabRequest NOTIFY tabRequested)
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    // The home tab's titles to continue, with their progress; kept current.
    Q_PROPERTY(zelto::ItemListModel *continueWatchingModel READ continueWatchingModel CONSTANT)
    // The most watched channels of the line, filled by loadTopChannels() and again whenever they
    // are forgotten after that (featured content or line changed).
    Q_PROPERTY(zelto::ItemListModel *topChannelsModel READ topChannelsModel CONSTANT)

public:
    using Platform = AppStatePlatform;

    explicit AppState(Platform platform = {}, QObject *parent = nullptr);
    ~AppState() override;

    // Start-up, session and tokens.
    QCoro::Task<void> init();
    QCoro::Task<void> login(QString login, QString password, QString code = {});
    QCoro::Task<bool> registerAccount(QJsonObject fields);
    QCoro::Task<std::optional<QString>> userToken();
    QCoro::Task<void> sync(bool force = false);
    QCoro::Task<void> logout();
    Q_INVOKABLE void setLang(const QString &code);
    // Resume synchronises and reconnects, pause sends the unsent keys and closes the socket, and
    // exitFlush becomes one of the exit hooks.
    void followLifecycle(AppLifecycle *lifecycle);
    // The lifecycle the state follows, for screens that follow it too; none before.
    AppLifecycle *lifecycle() const;
    void onResumed();
    void onPaused();
    // Sends what the viewer changed and is not yet sent, for at most 3 s; what does not go is
    // kept on disk and sent when the profile is entered again. Completes once the data map's
    // records are on disk.
    QCoro::Task<void> exitFlush();

    // Lines and guest mode.
    QList<Subscription> usableSubs() const;
    QList<Subscription> lines() const;
    bool isExt() const;
    bool needSubPick() const;
    static std::shared_ptr<Catalog> catalogFor(const Subscription &line);
    void useSub(const Subscription &line);
    void pickSub(const Subscription &line);
    // Without a notification: the profile chooser clears it and then calls touch(), after which
    // the line picker shows again.
    void setSubPicked(bool picked) { m_subPicked = picked; }
    QCoro::Task<void> addLine(QJsonObject fields);
    QCoro::Task<void> updateLine(Subscription line, QJsonObject fields);
    QCoro::Task<void> removeLine(Subscription line);
    QCoro::Task<void> startWithLine(QJsonObject fields);
    void resumeGuest();
    bool hasLocalLines() const { return !m_localLines.isEmpty(); }

    // Profiles and content filters.
    QCoro::Task<void> loadProfiles();
    QCoro::Task<void> selectProfile(Profile profile, std::optional<QString> pin = std::nullopt);
    QCoro::Task<void> leaveProfile();
    QCoro::Task<Profile> saveProfile(QJsonObject fields);
    QCoro::Task<void> deleteProfile(qint64 profileId, std::optional<QString> pin = std::nullopt);

    // Per-profile data map.
    void savePosition(const QString &positionKey, double position, double duration);
    std::optional<qint64> position(const QString &positionKey) const;
    std::optional<double> progress(const QString &positionKey) const;
    std::optional<qint64> minutesLeft(const QString &positionKey) const;
    bool seen(const QString &episodeId) const;
    std::optional<QString> lastEpisode(const QString &seriesId) const;
    void setLastEpisode(const QString &seriesId, const QString &episodeId);
    void setOutro(const QString &seriesId, int seconds);
    std::optional<int> outroOf(const QString &seriesId) const;
    QList<Item> favourites() const;
    bool isFav(const Item &item) const;
    bool toggleFav(const Item &item);
    void noteLive(const Item &item);
    void noteWatch(const Item &item);
    QList<Item> recentLive() const;
    QCoro::Task<QList<Category>> visibleCats(Kind kind);
    QSet<QString> hiddenCats(Kind kind) const;
    void setCatHidden(Kind kind, const QString &categoryId, bool hidden);
    QCoro::Task<void> refreshData();
    // Asks the shell for a tab (0 home ... 4 account); -1 is no request, the shell's reset.
    Q_INVOKABLE int goTab(int index);

    // Realtime socket and maintenance mode.
    QCoro::Task<void> rtConnect();
    void rtClose(bool keepWanted = false);
    void enterMaintenance(const QString &title, const QString &message);
    void exitMaintenance();

    // Derived lists and featured content. None of them fails.
    // Up to 20 titles in progress that are still among the recent items or favourites.
    QList<ContinueEntry> continueWatching() const;
    // Up to 24 titles from the categories the profile watches most.
    QCoro::Task<QList<Item>> forYou();
    // One channel per group of the service's most watched channels; computed once and shared.
    QCoro::Task<QList<Item>> topChannels();
    Q_INVOKABLE void loadTopChannels();
    // The service's featured titles (category "__hero"); none on a line of the user's own.
    QList<Item> heroFromServer() const;
    // The source's item for a title that came from the service, else the title itself.
    QCoro::Task<Item> resolveHero(Item item);
    // The preview clip of a movie or series; one request per title for the whole run.
    QCoro::Task<std::optional<QString>> clipFor(Item item);
    // The screenshot of a channel's group of most watched channels, "" when none.
    QString shotOf(const Item &item) const;
    // The service's title search, as items of category "__hero".
    QCoro::Task<QList<Item>> searchIndex(QString query);
    // Featured content, the adult allowance and the adult title list for the entered profile.
    QCoro::Task<void> loadExtra();
    ItemListModel *continueWatchingModel() const { return m_continueModel; }
    ItemListModel *topChannelsModel() const { return m_topModel; }

    // Stream slots.
    QString screenToken();
    QCoro::Task<void> claimScreen(QString title, bool force = false);
    QCoro::Task<void> beatScreen(QString title);
    QCoro::Task<void> releaseScreen();
    void touch();
    QCoro::Task<std::optional<QJsonObject>> vodHeat(QString kind, qint64 id, QString host);
    void vodHeatAdd(QJsonObject body);

    // Readers.
    ZeltoApi &api() { return *m_api; }
    // The client as a shared handle: a call in flight keeps it alive.
    std::shared_ptr<ZeltoApi> service() const { return m_api; }
    bool ready() const { return m_ready; }
    bool signedIn() const { return m_session.has_value(); }
    bool guest() const { return m_guest; }
    const std::optional<Session> &session() const { return m_session; }
    const std::optional<Subscription> &sub() const { return m_sub; }
    bool hasSub() const { return m_sub.has_value(); }
    qint64 subId() const override { return m_sub ? m_sub->id : 0; }
    std::shared_ptr<Catalog> catalog() const { return m_catalog; }
    const QList<Profile> &profiles() const { return m_profiles; }
    const QList<QPair<QString, QString>> &avatars() const { return m_avatars; }
    const QStringList &colors() const { return m_colors; }
    qint64 maxProfiles() const { return m_maxProfiles; }
    const std::optional<Profile> &profile() const { return m_profile; }
    bool hasProfile() const { return m_profile.has_value(); }
    qint64 profileId() const override { return m_profile ? m_profile->id : 0; }
    const std::optional<QString> &profileToken() const { return m_profileToken; }
    bool profilesLoaded() const { return m_profilesLoaded; }
    bool subPicked() const { return m_subPicked; }
    const WebExtra &extra() const { return m_extra; }
    const QJsonObject &data() const { return m_data; }
    // The data map's records as the store will have them.
    const DataRecords &dataRecords() const { return m_records; }
    QStringList dirtyKeys() const { return m_dirty; }
    bool inMaintenance() const { return m_maintTitle.has_value(); }
    const std::optional<QString> &maintTitle() const { return m_maintTitle; }
    const std::optional<QString> &maintMessage() const { return m_maintMessage; }
    QString maintTitleText() const { return m_maintTitle.value_or(QString()); }
    QString maintMessageText() const { return m_maintMessage.value_or(QString()); }
    int tabRequest() const override { return m_tabRequest; }
    void clearTabRequest() override { m_tabRequest = -1; }
    bool hasCatalog() const override { return m_catalog != nullptr; }
    int revision() const { return m_revision; }
    bool socketOpen() const { return m_socket != nullptr; }
    int rtFails() const { return m_rtFails; }
    bool rtWanted() const { return m_rtWanted; }

    // Keys of the per-profile data map.
    QString linePart() const;
    static QString kindText(Kind kind);
    static QString positionKey(const QString &key);

signals:
    // Every realtime message, published before it is acted on.
    void event(const QString &type, const QJsonObject &data);
    // The updater's release check is due: once signed in at start, and on "app_update".
    void releaseCheckDue();

private:
    friend class SessionTicket;

    void notify();
    PreferenceStore &prefs() const;
    SecureStorage &secure() const;

    // Session.
    // The session an operation starts for; see SessionTicket.
    SessionTicket sessionTicket() const;
    void apply(const Session &session);
    void adoptSession(const Session &session);
    // The session of a sign-in or registration becomes the state's, unless another sign-in or a
    // sign-out came since the ticket was taken.
    QCoro::Task<void> beginSession(Session session, SessionTicket before);
    QCoro::Task<void> onSignedIn(SessionTicket ticket);
    // One refresh at a time with the stored refresh token; false when none is stored or the
    // session was replaced meanwhile.
    QCoro::Task<bool> refreshSession();
    QCoro::Task<bool> refreshOnce();
    QCoro::Task<void> doSync(SessionTicket ticket);
    void startSyncTimer();

    // Lines.
    void startGuest();
    QCoro::Task<void> checkLine(Subscription line);
    void setSubs(const QList<Subscription> &lines);
    static Subscription lineFrom(const QJsonObject &fields, qint64 id);
    QCoro::Task<QList<Subscription>> localLinesStored();
    QCoro::Task<void> saveLocal(QList<Subscription> lines);
    QCoro::Task<void> adoptLocalLines();
    QList<Subscription> serviceLines() const;
    qint64 nextLocalId() const;
    void replaceCatalog(const std::optional<Subscription> &line);
    // Removes the cached answers of the lines of before that no line of the session or of the
    // device uses any more.
    void dropCacheOfLinesGone(const QList<Subscription> &before);
    void forgetTop();
    static bool sameLine(const Subscription &a, const Subscription &b);
    static bool sameUserLine(const Subscription &a, const Subscription &b);

    // Profiles.
    QCoro::Task<void> restoreProfile();
    void enter(const Profile &profile);
    // The entered profile replaced by the service's record of it.
    void updateEnteredProfile(const Profile &profile);
    QString profileTokenKey() const;
    QString profileIdKey() const;
    void refreshCatalog();
    // The children's and adult filters of the profile, with the source's lists fetched afresh.
    void applyFilters(const Profile &profile);

    // Data map.
    void set(const QString &key, const std::optional<QJsonValue> &value);
    QCoro::Task<void> flush();
    QCoro::Task<void> send(DataChanges changes, QString profileToken, QString owner);
    QCoro::Task<void> loadData();
    QCoro::Task<void> waitForSend();
    bool canLoadData() const;
    // The keys whose value on the device wins over a map fetched since then: unsent before or
    // now, or changed after the given count of changes.
    QStringList localKeysSince(const QStringList &unsentBefore, quint64 changesBefore) const;
    QJsonObject localData() const;
    QString localDataKey() const;
    QString unsentKey(qint64 profileId) const;
    void writeLocalCopy();
    // Unsent keys belong to the profile they were written for and are kept on disk beside the
    // local copy (the record named by m_dirtyOwner) until the service has them.
    QStringList unsentKeys() const;
    void adoptUnsent();
    void dropUnsent();
    void persistUnsent();
    void requeue(const DataChanges &changes);
    void keepUnsentOf(const QString &owner, const DataChanges &changes);
    void forgetSentOf(const QString &owner, const DataChanges &changes);
    QCoro::Task<void> flushThenLoad();
    QJsonObject positionEntry(const QString &positionKey) const;
    QJsonArray listAt(const QString &key) const;
    void noteRecent(const QString &kind, const Item &item);
    void reportWatched(QString kind, Item item);

    // Realtime socket.
    QCoro::Task<void> realtimeAttempt(SessionTicket ticket);
    void listenTo(QWebSocket *socket);
    void rtClosed(QWebSocket *socket);
    void rtLater();
    void readRealtimeMessage(const QString &text);
    void onRt(const QString &type, const QJsonObject &data);
    void onPdata(const QJsonObject &data);
    QCoro::Task<void> probeMaintenance();

    // Derived lists.
    void refreshContinueModel();
    QCoro::Task<QList<Item>> computeTop(quint64 generation);
    QCoro::Task<void> fillTopModel();
    QCoro::Task<std::optional<QString>> requestClip(Item item);
    void setExtra(const WebExtra &extra);
    bool viewerIs(const std::optional<qint64> &profileId, const std::optional<QString> &profileToken) const;

    // Stream slots.
    QCoro::Task<void> slotCall(QString op, QString title, bool force);
    bool slotsApply() const;

    std::shared_ptr<ZeltoApi> m_api;
    std::shared_ptr<SecureStorage> m_secure;
    std::shared_ptr<PreferenceStore> m_prefs;
    QString m_deviceLanguage;

    std::optional<Session> m_session;
    // Grows with every sign-in and sign-out: an operation that started before stops.
    quint64 m_sessionEpoch = 0;
    int m_signOuts = 0; // sign-outs under way
    std::optional<Subscription> m_sub;
    std::shared_ptr<Catalog> m_catalog;
    std::optional<QString> m_maintTitle;
    std::optional<QString> m_maintMessage;
    std::unique_ptr<Timer> m_maintTimer;
    bool m_guest = false;
    bool m_ready = false;
    // Elapsed times are measured on the monotonic clock, so a changed system time stops nothing.
    std::optional<qint64> m_lastSync;
    std::unique_ptr<Timer> m_syncTimer;
    QList<Profile> m_profiles;
    QList<QPair<QString, QString>> m_avatars;
    QStringList m_colors;
    qint64 m_maxProfiles = 3;
    std::optional<Profile> m_profile;
    std::optional<QString> m_profileToken;
    bool m_profilesLoaded = false;
    bool m_subPicked = false;
    WebExtra m_extra;
    QHash<QString, QString> m_shots; // channel key to the screenshot of the first group holding it
    std::optional<QList<Item>> m_topCache;
    std::optional<SharedTask<QList<Item>>> m_topFuture;
    // Grows whenever the top channels are forgotten: a computation started before keeps its list.
    quint64 m_topGeneration = 0;
    bool m_topWanted = false;
    QHash<QString, SharedTask<std::optional<QString>>> m_clipCache; // "<kind name>:<id>:<name>"
    ItemListModel *m_continueModel = new ItemListModel(this);
    ItemListModel *m_topModel = new ItemListModel(this);
    int m_tabRequest = -1;
    QPointer<AppLifecycle> m_lifecycle;
    QPointer<QWebSocket> m_socket;
    std::unique_ptr<Timer> m_pingTimer;
    std::unique_ptr<Timer> m_reconnectTimer;
    int m_rtFails = 0;
    bool m_rtWanted = false;
    std::optional<quint64> m_rtConnecting; // the session epoch of the attempt under way
    std::optional<qint64> m_lastPdata;
    std::optional<qint64> m_tokenAt;
    std::optional<SharedTask<bool>> m_refreshing;
    quint64 m_refreshingEpoch = 0; // the session of the refresh under way
    QSet<qint64> m_checkedLines;
    QList<Subscription> m_localLines;
    QJsonObject m_data;
    // The local copies and unsent records of the data map, on their way to the preference store.
    DataRecords m_records;
    QStringList m_dirty;
    // Changes of the data map so far, and the count at each key's last change.
    quint64 m_changes = 0;
    QHash<QString, quint64> m_changedAt;
    QString m_dirtyOwner; // the unsent record of the entered profile; empty without one
    // The send in progress (one at a time), its keys and the record they belong to.
    std::optional<SharedTask<void>> m_sending;
    QStringList m_sendingKeys;
    QString m_sendingOwner;
    std::unique_ptr<Timer> m_flushTimer;
    int m_revision = 0;
};

} // namespace zelto
