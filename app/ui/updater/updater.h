#pragma once

#include "service/records/app_release.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

#include <qcorotask.h>

namespace zelto {

class AppLifecycle;
class AppState;
class ProgramLauncher;
class ZeltoApi;

// What a release check found: the release on offer afterwards, and whether the check failed
// (the offer is then the one from before).
struct ReleaseCheck {
    std::optional<AppRelease> available;
    bool failed = false;
};

// The app's self-update. It asks the service for the newest release and offers it when it is
// newer than this build and can be installed safely: the installer comes over https (plain
// http only from this machine) and has a SHA-256 digest. On request it downloads the
// installer into "ZeltoTV-updates" in the temporary folder (a file already there with the
// right size and digest is used as it is), starts it and ends the app. One updater serves the
// process; the update gate and the account tab read it.
class Updater : public QObject
{
    Q_OBJECT

public:
    struct Platform {
        std::shared_ptr<ProgramLauncher> launcher; // starts the installer; none: installing fails
        QPointer<AppLifecycle> lifecycle;          // ends the app once the installer runs
    };

    explicit Updater(Platform platform, QObject *parent = nullptr);
    ~Updater() override;

    // The process's updater; none until the app entry puts one in place.
    static Updater *current();
    static void setCurrent(Updater *updater);

    // Checks for a release whenever the state says a check is due.
    void follow(AppState *state);

    const std::optional<AppRelease> &available() const { return m_available; }
    // 0 … 1 while an installer is downloaded or started; none while idle.
    std::optional<double> progress() const { return m_progress; }
    // The first check has ended, whatever its outcome.
    bool checked() const { return m_checked; }
    // The latest check got no answer: "nothing newer" is not known then.
    bool lastCheckFailed() const { return m_lastCheckFailed; }

    QCoro::Task<ReleaseCheck> check(std::shared_ptr<ZeltoApi> api);
    // None when the installer was started (the app then ends) or an installation is already
    // under way; otherwise the message to show.
    QCoro::Task<std::optional<QString>> install(AppRelease release);

    // Whether release is offered: a newer build with a safe installer address and a digest.
    static bool offers(const AppRelease &release);
    // Where the installer of release is kept; the version names the file only when it is a
    // plain version text.
    static QString installerPath(const AppRelease &release);

signals:
    void availableChanged();
    void progressChanged();
    void checkedChanged();
    void lastCheckFailedChanged();

private:
    QCoro::Task<void> checkInBackground(std::shared_ptr<ZeltoApi> api);
    QCoro::Task<std::optional<QString>> downloadAndStart(AppRelease release);
    std::optional<QString> start(const QString &path);
    void setAvailable(const std::optional<AppRelease> &release);
    void setProgress(std::optional<double> progress);

    Platform m_platform;
    std::optional<AppRelease> m_available;
    std::optional<double> m_progress;
    bool m_checked = false;
    bool m_lastCheckFailed = false;
    // From the first step of an installation, before progress shows it.
    bool m_installing = false;
};

} // namespace zelto
