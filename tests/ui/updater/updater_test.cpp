/*
 * Tests the updater's two jobs against fakes. The first is checking a scripted service for a newer
 * release. The second is installing one: downloading it from a scripted mirror, verifying its
 * SHA-256 digest, starting it through a fake launcher and ending the app through its exit hooks.
 * UpdaterCheckTest sends each check through a ZeltoApi built on a FakeService and blocks until the
 * task finishes. UpdaterInstallTest records every progress value the updater reports, so a test
 * can compare the whole sequence. Downloads that are held part way are let go with
 * downloads.releaseHeld(), and the stall timeout follows the clock member, which the test moves by
 * hand, not wall time.
 */
#include "common/event_bound.h"
#include "common/wait_for.h"
#include "updater_fixture.h"

#include "common/task_wait.h"
#include "fakes/service/fake_service.h"
#include "service/zelto_api.h"
#include "settings/translations.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <algorithm>

namespace zelto::testing {
namespace {

// Installs through the fixture's updater and keeps every progress value it reports, in the order
// they were set.
class UpdaterInstallTest : public UpdaterTest
{
protected:
    UpdaterInstallTest()
    {
        // Connecting in the constructor means the first value, set as an install begins, is
        // recorded as well; a cleared progress arrives as std::nullopt.
        QObject::connect(&updater, &Updater::progressChanged, [this] { progress.append(updater.progress()); });
    }

    // Reads a whole file; a missing or unreadable path gives an empty array, so a comparison with
    // the expected installer fails instead of reading nothing silently.
    QByteArray fileAt(const QString &path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The progress values in the order set; -1 for none.
    QList<double> progressSeen() const
    {
        QList<double> values;
        for (const auto &value : progress)
            values.append(value.value_or(-1));
        return values;
    }

    // One entry per progressChanged emission, including the nullopt set when an install fails.
    QList<std::optional<double>> progress;
};

class UpdaterCheckTest : public UpdaterTest
{
protected:
    // Runs one release check against the scripted service and waits for its result.
    ReleaseCheck check() { return awaitTask(updater.check(api)); }

    FakeService service;
    // Built from the fake service's config, so every check reaches the scripted routes.
    std::shared_ptr<ZeltoApi> api = std::make_shared<ZeltoApi>(service.config());
};

// Every case replaces the scripted release and checks again with the same updater, so a refused
// case must also withdraw what the case before it offered. Only lower-case https, a build newer
// than 21 and a digest in SHA-256 form pass; the digest may be in either case.
TEST_F(UpdaterCheckTest, OffersOnlyANewerBuildWithASafeInstallerAndALaterCheckWithdrawsIt)
{
    const QByteArray installer = installerOf(1000);
    const QJsonObject offered = releaseJson(installer);
    // Copies the accepted release with one field replaced, so each case differs from it in one way
    // only.
    const auto with = [&](const char *key, QJsonValue value) {
        QJsonObject release = offered;
        release.insert(QLatin1String(key), value);
        return release;
    };
    const struct {
        const char *what;
        std::optional<QJsonObject> release;
        bool offered;
    } cases[] = {
        {"a newer build from this machine", offered, true},
        {"no release", std::nullopt, false},
        {"build 23 over https", with("url", "https://downloads.zelto.example/ZeltoTV-Setup.exe"), true},
        {"this build", with("build", 21), false},
        {"an older build", with("build", 20), false},
        {"build 22 again", offered, true},
        {"plain http from elsewhere", with("url", "http://downloads.zelto.example/setup.exe"), false},
        {"HTTPS in capitals", with("url", "HTTPS://downloads.zelto.example/setup.exe"), false},
        {"ftp", with("url", "ftp://downloads.zelto.example/setup.exe"), false},
        {"no digest", with("sha256", ""), false},
        {"a digest that is no SHA-256", with("sha256", "abc123"), false},
        {"an upper-case digest", with("sha256", QString::fromLatin1(digest(installer).toUpper())), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        service.setRelease(c.release);
        const ReleaseCheck result = check();
        EXPECT_FALSE(result.failed);
        EXPECT_EQ(result.available.has_value(), c.offered);
        // The property and the returned value must agree after every check, including a check that
        // withdraws an earlier offer.
        EXPECT_EQ(updater.available(), result.available);
        EXPECT_TRUE(updater.checked());
    }
}

TEST_F(UpdaterCheckTest, AFailedCheckSaysSoAndKeepsWhatWasOffered)
{
    QSignalSpy checked(&updater, &Updater::checkedChanged);
    // A 502 with an HTML body on the version route makes the check fail.
    service.enqueue("GET", "/app/version", ScriptedReply::text("<html>down</html>", 502));
    ReleaseCheck result = check();
    EXPECT_TRUE(result.failed);
    EXPECT_FALSE(result.available);
    EXPECT_TRUE(updater.checked()) << "a failed first check counts as checked";

    service.setRelease(releaseJson(installerOf(1000)));
    // Asserted, because the rest needs a release already on offer to show that a failure keeps it.
    ASSERT_TRUE(check().available);
    service.enqueue("GET", "/app/version", ScriptedReply::text("", 500));
    result = check();
    EXPECT_TRUE(result.failed);
    EXPECT_TRUE(result.available) << "the release stays on offer";
    EXPECT_TRUE(updater.available());
    // checkedChanged fires once, on the first check; later checks, failed or not, leave it as it
    // is.
    EXPECT_EQ(checked.count(), 1);
    // Each version query carries platform=windows.
    EXPECT_EQ(service.requestsTo("/app/version").last().queryValue("platform"), "windows");
}

TEST_F(UpdaterCheckTest, TheLatestCheckSaysWhetherItFailedUntilTheNextOneAnswers)
{
    // lastCheckFailed emits only when it changes. Two failures in a row give one emission, and the
    // following answer clears it for a second one.
    QSignalSpy failedChanged(&updater, &Updater::lastCheckFailedChanged);
    EXPECT_FALSE(updater.lastCheckFailed());
    service.enqueue("GET", "/app/version", ScriptedReply::text("", 503));
    check();
    EXPECT_TRUE(updater.lastCheckFailed());
    service.enqueue("GET", "/app/version", ScriptedReply::text("", 503));
    check();
    EXPECT_EQ(failedChanged.count(), 1);
    // No failure is queued for this call, so the service answers normally.
    check();
    EXPECT_FALSE(updater.lastCheckFailed()) << "no newer release is an answer";
    EXPECT_FALSE(updater.available());
    EXPECT_EQ(failedChanged.count(), 2);
}

// The mirror sends 20000 of 40000 bytes and holds the rest, so progress rests at 0.5 while a
// second install is tried. That call returns at once and makes no request. Letting the held bytes
// go completes the first install.
TEST_F(UpdaterInstallTest, DownloadsWithProgressChecksTheDigestStartsTheInstallerAndEndsTheApp)
{
    const QByteArray installer = installerOf(40000);
    serve(installer, 20000);
    RunningTask<std::optional<QString>> install(updater.install(release(installer)));
    ASSERT_TRUE(waitFor([&] { return updater.progress() == 0.5; }, eventBoundMs)) << "half of it has arrived";
    // nullopt is the no-error result, so a repeated install during a download looks like success
    // to the caller.
    EXPECT_EQ(awaitTask(updater.install(release(installer))), std::nullopt) << "a second press does nothing";
    EXPECT_EQ(downloads.requests().size(), 1);

    downloads.releaseHeld();
    // result() waits for the running task; nullopt means the installer started.
    EXPECT_EQ(install.result(), std::nullopt);
    const QString path = Updater::installerPath(release(installer));
    EXPECT_TRUE(path.endsWith("/ZeltoTV-updates/ZeltoTV-Setup-1.3.0.exe")) << path.toStdString();
    EXPECT_EQ(fileAt(path), installer);
    EXPECT_EQ(launcher->started, QStringList{path});
    EXPECT_EQ(exits.count(), 1) << "the app ends through its exit hooks";
    const QList<double> seen = progressSeen();
    // Progress never moves backwards over the whole run.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()) && seen.first() == 0 && seen.contains(0.5) && seen.last() == 1)
        << "0 at the start, then as the pieces arrive, 1 at the start of the installer";
    EXPECT_EQ(updater.progress(), 1.0) << "the installer opens while the app ends";
    // The download request carries the app name and version in User-Agent.
    EXPECT_EQ(downloads.requests().first().header("User-Agent"), "ZeltoTV-App/1.2.10");
}

// The digest belongs to other bytes, so every download fails verification. The stale file already
// at the path is not reused. Each attempt downloads again and deletes what it got.
TEST_F(UpdaterInstallTest, ADamagedDownloadIsDeletedAndTheNextTryDownloadsAgain)
{
    const QByteArray installer = installerOf(5000);
    AppRelease damaged = release(installer);
    damaged.sha256 = QString::fromLatin1(digest("another file"));
    const QString path = Updater::installerPath(damaged);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile older(path);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("an older download");
    older.close();
    serve(installer);

    for (int attempt = 1; attempt <= 2; ++attempt) {
        // update_bad is the message for a digest that does not match.
        EXPECT_EQ(awaitTask(updater.install(damaged)), L::t("update_bad"));
        EXPECT_FALSE(QFileInfo::exists(path)) << "attempt " << attempt;
        EXPECT_EQ(downloads.requests().size(), attempt);
        // Progress returns to nullopt after every failed install.
        EXPECT_EQ(updater.progress(), std::nullopt);
    }
    EXPECT_TRUE(launcher->started.isEmpty());
    EXPECT_EQ(exits.count(), 0);
}

// A file already at the installer path that matches both size and digest is launched with no
// request, and progress goes straight to 1.
TEST_F(UpdaterInstallTest, AnInstallerAlreadyThereWithTheRightSizeAndDigestIsStartedWithoutADownload)
{
    const QByteArray installer = installerOf(5000);
    const QString path = Updater::installerPath(release(installer));
    QDir().mkpath(QFileInfo(path).absolutePath());
    const auto place = [&](const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    serve(installer);

    place(installer);
    EXPECT_EQ(awaitTask(updater.install(release(installer))), std::nullopt);
    EXPECT_TRUE(downloads.requests().isEmpty());
    EXPECT_EQ(launcher->started, QStringList{path});
    EXPECT_EQ(progressSeen(), (QList<double>{1}));

    // Same size, other bytes: downloaded again. (The updater is not in use any more, as the app
    // would have ended; a fresh one stands for the next run.)
    Updater next({launcher, &lifecycle});
    // Same length as the installer, so only the digest can tell the two apart.
    place(QByteArray(5000, 'x'));
    EXPECT_EQ(awaitTask(next.install(release(installer))), std::nullopt);
    // One request in all: the fresh updater downloaded again and overwrote the placed file.
    EXPECT_EQ(downloads.requests().size(), 1);
    EXPECT_EQ(fileAt(path), installer);
}

// 1000 of 40000 bytes arrive, giving progress 1000 / 40000 = 0.025. The clock then moves 29999 ms
// with no data, which is not enough to end it. One more millisecond reaches 30000 and ends the
// download.
TEST_F(UpdaterInstallTest, AStalledDownloadEndsAfter30SecondsOfSilence)
{
    const QByteArray installer = installerOf(40000);
    serve(installer, 1000);
    RunningTask<std::optional<QString>> install(updater.install(release(installer)));
    ASSERT_TRUE(waitFor([&] { return updater.progress() == 0.025; }, eventBoundMs));
    clock.advance(29999);
    // Lets queued events run at the new clock time before checking that the task is still pending.
    QCoreApplication::processEvents();
    EXPECT_FALSE(install.finished());
    clock.advance(1);
    // A stall reports loading_error and leaves no partial file behind.
    EXPECT_EQ(install.result(), L::t("loading_error"));
    EXPECT_EQ(updater.progress(), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(Updater::installerPath(release(installer)))) << "no part of it is kept";
    EXPECT_TRUE(launcher->started.isEmpty());
}

// The release states 5000 bytes while the mirror sends 20000 with no length. The updater stops
// once the bytes received exceed the release size, without waiting for a timeout.
TEST_F(UpdaterInstallTest, AMirrorThatSendsMoreThanTheReleasesSizeIsStoppedAndNothingIsKept)
{
    const QByteArray installer = installerOf(5000);
    const QString path = Updater::installerPath(release(installer));
    // The mirror states no length and keeps sending: 20,000 bytes, and more held back.
    serve(installerOf(40000), 20000, false);
    RunningTask<std::optional<QString>> install(updater.install(release(installer)));
    // No silence is needed to end it: the clock stands still.
    EXPECT_EQ(install.result(), L::t("update_bad"));
    EXPECT_EQ(updater.progress(), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(launcher->started.isEmpty());
}

// With size 0 and no Content-Length there is no total to divide by, so progress is 0 from the
// start until it jumps to 1 when the installer starts.
TEST_F(UpdaterInstallTest, WithoutALengthOrASizeTheProgressStaysAt0UntilTheEnd)
{
    const QByteArray installer = installerOf(40000);
    serve(installer, 20000, false);
    AppRelease unsized = release(installer);
    unsized.size = 0;
    RunningTask<std::optional<QString>> install(updater.install(unsized));
    // Waits until the mirror is holding back the rest of the data, then lets it through.
    ASSERT_TRUE(waitFor([&] { return downloads.heldCount() == 1; }, eventBoundMs));
    downloads.releaseHeld();
    EXPECT_EQ(install.result(), std::nullopt);
    EXPECT_EQ(progressSeen(), (QList<double>{0, 1}));
}

// Each case resets the recorded requests and the launcher. Plain http and a missing digest are
// refused before any request is made. A 404, a cut connection and an installer that will not start
// all report loading_error.
TEST_F(UpdaterInstallTest, FailuresShowLoadingErrorAndRefusedReleasesAreNotDownloaded)
{
    const QByteArray installer = installerOf(5000);
    downloads.route("GET", "/missing.exe", [](const RecordedRequest &) { return ScriptedReply::text("gone", 404); });
    downloads.route("GET", "/cut.exe", [installer](const RecordedRequest &) {
        ScriptedReply cut = ScriptedReply::text(installer);
        // The connection is cut after 100 of the 5000 bytes.
        cut.truncateAfter = 100;
        return cut;
    });
    serve(installer);
    const auto at = [&](const char *path) {
        AppRelease target = release(installer);
        // Points the release at one of the mirror's routes by path.
        target.url = downloads.baseUrl().toString() + QLatin1String(path);
        return target;
    };
    AppRelease plainHttp = release(installer);
    plainHttp.url = QStringLiteral("http://downloads.zelto.example/setup.exe");
    AppRelease withoutDigest = release(installer);
    withoutDigest.sha256.clear();

    const struct {
        const char *what;
        AppRelease release;
        bool starts;
        QString message;
        qsizetype requests;
    } cases[] = {
        {"status 404", at("/missing.exe"), true, L::t("loading_error"), 1},
        {"connection cut", at("/cut.exe"), true, L::t("loading_error"), 1},
        {"plain http from elsewhere", plainHttp, true, L::t("loading_error"), 0},
        {"no digest", withoutDigest, true, L::t("update_bad"), 0},
        {"the installer does not start", at("/setup.exe"), false, L::t("loading_error"), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        downloads.clearRequests();
        launcher->started.clear();
        // Only the last case makes the launcher refuse, so every earlier case that reaches the
        // launcher would start it.
        launcher->starts = c.starts;
        EXPECT_EQ(awaitTask(updater.install(c.release)), c.message);
        EXPECT_EQ(downloads.requests().size(), c.requests);
        EXPECT_EQ(updater.progress(), std::nullopt);
    }
    EXPECT_EQ(launcher->started.size(), 1) << "only the verified installer was tried";
    EXPECT_EQ(exits.count(), 0);
}

// The version becomes part of the file name only when it is a plain version text. A path-like
// value, a leading dot, an empty value or one 41 characters long falls back to the unversioned
// name in the same folder.
TEST_F(UpdaterTest, TheVersionNamesTheInstallerOnlyWhenItIsAPlainVersionText)
{
    const struct {
        QString version;
        QString file;
    } cases[] = {
        {"1.3.0", "ZeltoTV-Setup-1.3.0.exe"},
        {"1.3.0-beta+22", "ZeltoTV-Setup-1.3.0-beta+22.exe"},
        {"../../Startup/evil", "ZeltoTV-Setup.exe"},
        {"1.3\\..\\..\\evil", "ZeltoTV-Setup.exe"},
        {".hidden", "ZeltoTV-Setup.exe"},
        {"", "ZeltoTV-Setup.exe"},
        {QString(41, u'1'), "ZeltoTV-Setup.exe"},
    };
    // The installers folder sits under the system temp path.
    const QString folder = QDir::tempPath() + "/ZeltoTV-updates/";
    for (const auto &c : cases) {
        AppRelease release;
        release.version = c.version;
        EXPECT_EQ(Updater::installerPath(release), folder + c.file) << c.version.toStdString();
    }
}

} // namespace
} // namespace zelto::testing
