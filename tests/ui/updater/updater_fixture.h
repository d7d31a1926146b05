#pragma once

#include "common/fake_clock.h"
#include "common/printers.h"
#include "engine/app_lifecycle.h"
#include "engine/program_launcher.h"
#include "fakes/fake_http_server.h"
#include "service/records/app_release.h"
#include "ui/updater/updater.h"

#include <QCryptographicHash>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace zelto::testing {

// Stands in for the shell that starts the downloaded installer.
class FakeProgramLauncher final : public ProgramLauncher
{
public:
    bool startDetached(const QString &program) override
    {
        started.append(program);
        return starts;
    }

    QStringList started;
    bool starts = true;
};

// An updater whose installers come from a download server on loopback into a temporary
// folder of its own, started by a fake launcher.
class UpdateBench
{
public:
    UpdateBench() : m_tempBefore(qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR")) : std::nullopt)
    {
        qputenv("TMPDIR", m_temp.path().toUtf8());
    }
    ~UpdateBench()
    {
        if (m_tempBefore)
            qputenv("TMPDIR", *m_tempBefore);
        else
            qunsetenv("TMPDIR");
    }

    // The reply of the service's release query for an installer served at path.
    QJsonObject releaseJson(const QByteArray &installer, qint64 build = 22, const QByteArray &path = "/setup.exe") const
    {
        return {{"version", "1.3.0"},
                {"url", downloads.baseUrl().toString() + QString::fromLatin1(path)},
                {"sha256", QString::fromLatin1(digest(installer))},
                {"notes", "Faster channel switching."},
                {"build", build},
                {"size", installer.size()},
                {"force", false}};
    }
    AppRelease release(const QByteArray &installer, qint64 build = 22) const
    {
        return AppRelease::fromJson(releaseJson(installer, build));
    }
    static QByteArray installerOf(qsizetype size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char((i * 31 + 7) % 251);
        return bytes;
    }
    static QByteArray digest(const QByteArray &bytes)
    {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    }
    // Serves installer at /setup.exe, holding back what follows the first holdAfter bytes.
    void serve(const QByteArray &installer, qint64 holdAfter = -1, bool statesLength = true)
    {
        ScriptedReply reply = ScriptedReply::text(installer, 200, "application/octet-stream");
        reply.holdAfter = holdAfter;
        reply.omitContentLength = !statesLength;
        downloads.route("GET", "/setup.exe", [reply](const RecordedRequest &) { return reply; });
    }

    FakeHttpServer downloads;
    std::shared_ptr<FakeProgramLauncher> launcher = std::make_shared<FakeProgramLauncher>();
    AppLifecycle lifecycle;
    QSignalSpy exits{&lifecycle, &AppLifecycle::exitRequested};
    Updater updater{{launcher, &lifecycle}};

private:
    QTemporaryDir m_temp;
    std::optional<QByteArray> m_tempBefore;
};

// The updater on its own, on fake time.
class UpdaterTest : public ::testing::Test, public UpdateBench
{
protected:
    FakeClock clock;
};

} // namespace zelto::testing
