/*
 * Finds a newer release through the service and installs it. A check keeps the answer as the
 * available release only when offers accepts it; install downloads the installer into a temporary
 * folder, checks its size and SHA-256 digest, launches it detached and asks the app to exit. The
 * available release and the download progress carry change signals that the update card follows. A
 * process-wide pointer, cleared by QPointer when its updater is destroyed, lets the card find it.
 */
#include "ui/updater/updater.h"

#include "engine/app_lifecycle.h"
#include "engine/program_launcher.h"
#include "service/zelto_api.h"
#include "settings/translations.h"
#include "state/app_state.h"
#include "support/app_version.h"
#include "support/async.h"
#include "support/loopback.h"
#include "ui/updater/installer_download.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace zelto {

namespace {

QPointer<Updater> &currentUpdater()
{
    static QPointer<Updater> updater;
    return updater;
}

bool isInstallerAddress(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    // Any https address with a host passes; plain http passes only for a host that isLoopbackHost
    // accepts.
    return text.startsWith(QLatin1String("https://")) ||
           (text.startsWith(QLatin1String("http://")) && isLoopbackHost(url.host()));
}

bool isDigest(const QString &text)
{
    // Lower case only, as sha256Of writes it; an upper-case digest is refused, not compared.
    static const QRegularExpression sha256(QStringLiteral("^[0-9a-f]{64}$"));
    return sha256.match(text).hasMatch();
}

QString updatesFolder()
{
    return QDir::tempPath() + QStringLiteral("/ZeltoTV-updates");
}

// A file already in place is used when it has the release's size and digest.
QCoro::Task<bool> isInstallerOf(QString path, AppRelease release)
{
    const QFileInfo file(path);
    // The size test comes first so that a file that cannot match is never hashed.
    if (!file.isFile() || file.size() != release.size)
        co_return false;
    const QString digest = co_await sha256OfFile(path);
    co_return digest == release.sha256;
}

} // namespace

Updater::Updater(Platform platform, QObject *parent) : QObject(parent), m_platform(std::move(platform)) {}

Updater::~Updater() = default;

Updater *Updater::current()
{
    return currentUpdater();
}

void Updater::setCurrent(Updater *updater)
{
    currentUpdater() = updater;
}

void Updater::follow(AppState *state)
{
    connect(state, &AppState::releaseCheckDue, this,
            [this, state] { fireAndForget(checkInBackground(state->service())); });
}

QCoro::Task<void> Updater::checkInBackground(std::shared_ptr<ZeltoApi> api)
{
    co_await check(std::move(api));
}

QCoro::Task<ReleaseCheck> Updater::check(std::shared_ptr<ZeltoApi> api)
{
    QPointer self(this);
    ReleaseCheck result;
    std::optional<AppRelease> answer;
    try {
        answer = co_await api->appRelease();
    } catch (...) {
        result.failed = true;
    }
    if (!self)
        co_return result;
    // A failed call leaves the available release as it was; a successful one without an acceptable
    // answer clears it.
    if (!result.failed)
        setAvailable(answer && offers(*answer) ? answer : std::nullopt);
    if (m_lastCheckFailed != result.failed) {
        m_lastCheckFailed = result.failed;
        emit lastCheckFailedChanged();
    }
    // Checked turns true after the first check, whether it failed or not.
    if (!m_checked) {
        m_checked = true;
        emit checkedChanged();
    }
    result.available = m_available;
    co_return result;
}

QCoro::Task<std::optional<QString>> Updater::install(AppRelease release)
{
    // A second call while one runs returns no problem at once, so its caller shows no error.
    if (m_installing)
        co_return std::nullopt;
    m_installing = true;
    QPointer self(this);
    const std::optional<QString> problem = co_await downloadAndStart(std::move(release));
    // On success the flag stays set and progress stays at 1 while the app exits; a problem resets
    // both so the update can be tried again.
    if (self && problem) {
        m_installing = false;
        setProgress(std::nullopt);
    }
    co_return problem;
}

QCoro::Task<std::optional<QString>> Updater::downloadAndStart(AppRelease release)
{
    // Read before any await, so the message is in the language of the moment the install began.
    const QString loadingError = L::t(QStringLiteral("loading_error"));
    if (!isInstallerAddress(release.url))
        co_return loadingError;
    // Without a digest nothing could tell a damaged or replaced installer.
    if (!isDigest(release.sha256))
        co_return L::t(QStringLiteral("update_bad"));
    const QString path = installerPath(release);
    if (path.isEmpty() || !QDir().mkpath(updatesFolder()))
        co_return loadingError;

    QPointer self(this);
    // A matching file from an earlier try is reused without a download, and progress then goes
    // straight to 1 in start.
    const bool inPlace = co_await isInstallerOf(path, release);
    if (!inPlace) {
        if (!self)
            co_return std::nullopt;
        setProgress(0.0);
        const auto report = [self](double value) {
            if (self)
                self->setProgress(value);
        };
        const InstallerDownload outcome = co_await downloadInstaller(release, path, report);
        if (outcome == InstallerDownload::damaged)
            co_return L::t(QStringLiteral("update_bad"));
        if (outcome == InstallerDownload::failed)
            co_return loadingError;
    }
    if (!self)
        co_return std::nullopt;
    co_return start(path);
}

std::optional<QString> Updater::start(const QString &path)
{
    // Set before launching so the card reads update_opening; a failed launch has it cleared again
    // by install.
    setProgress(1.0);
    if (!m_platform.launcher || !m_platform.launcher->startDetached(path))
        return L::t(QStringLiteral("loading_error"));
    // The exit hooks (per-profile data, the hardware-decoding mark) run before the app ends.
    if (m_platform.lifecycle)
        m_platform.lifecycle->requestExit();
    return std::nullopt;
}

bool Updater::offers(const AppRelease &release)
{
    // Only a newer build with an address and digest that downloadAndStart would accept is offered.
    return release.build > appBuild && isInstallerAddress(release.url) && isDigest(release.sha256);
}

QString Updater::installerPath(const AppRelease &release)
{
    // Version 1.3.0 gives ZeltoTV-Setup-1.3.0.exe, while ../x or an empty version fails the
    // pattern and gives ZeltoTV-Setup.exe.
    static const QRegularExpression plainVersion(QStringLiteral("^[0-9A-Za-z][0-9A-Za-z._+-]{0,39}$"));
    const QString name = plainVersion.match(release.version).hasMatch()
                             ? QStringLiteral("ZeltoTV-Setup-%1.exe").arg(release.version)
                             : QStringLiteral("ZeltoTV-Setup.exe");
    const QDir folder(updatesFolder());
    const QString path = folder.absoluteFilePath(name);
    // The file is started later: it must lie in the folder, whatever the name held.
    return QFileInfo(path).absolutePath() == folder.absolutePath() ? path : QString();
}

void Updater::setAvailable(const std::optional<AppRelease> &release)
{
    if (release == m_available)
        return;
    m_available = release;
    emit availableChanged();
}

void Updater::setProgress(std::optional<double> progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    emit progressChanged();
}

} // namespace zelto
