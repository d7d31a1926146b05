/*
 * Checks that PluginRegistrar keeps registration names in the order noted. It also checks that,
 * when destroyed, the registrar releases the services and video outputs it holds in reverse order
 * of addition. Each fake appends its name to a shared log from its destructor, so the log records
 * the release order.
 */
#include "engine/plugin_registrar.h"

#include <gtest/gtest.h>
#include <memory>

using zelto::PluginRegistrar;

namespace {

using Log = std::shared_ptr<QStringList>;

class FakeStorage final : public zelto::SecureStorage
{
public:
    explicit FakeStorage(Log log) : m_log(std::move(log)) {}
    ~FakeStorage() override { m_log->append(QStringLiteral("secure_storage")); }
    QCoro::Task<std::optional<QString>> read(QString) override { co_return std::nullopt; }
    QCoro::Task<void> write(QString, QString) override { co_return; }
    QCoro::Task<void> remove(QString) override { co_return; }

private:
    Log m_log;
};

class FakeLauncher final : public zelto::UrlLauncher
{
public:
    explicit FakeLauncher(Log log) : m_log(std::move(log)) {}
    ~FakeLauncher() override { m_log->append(QStringLiteral("url_launcher")); }
    bool open(const QUrl &) override { return true; }

private:
    Log m_log;
};

// Records its own release: a video-output registration holds one.
struct ReleaseMark {
    explicit ReleaseMark(Log log) : log(std::move(log)) {}
    ~ReleaseMark() { log->append(QStringLiteral("video_output")); }
    Log log;
};

} // namespace

TEST(PluginRegistrar, ReleasesThePluginsInTheReverseOrderOfRegistration)
{
    auto log = std::make_shared<QStringList>();
    {
        PluginRegistrar registrar;
        registrar.setSecureStorage(std::make_shared<FakeStorage>(log));
        registrar.noteRegistered(QStringLiteral("secure_storage"));
        // A name noted without a held service appears in the registration order but adds nothing
        // to the release log.
        registrar.noteRegistered(QStringLiteral("media_libraries"));
        registrar.setUrlLauncher(std::make_shared<FakeLauncher>(log));
        registrar.noteRegistered(QStringLiteral("url_launcher"));
        // The lambda owns the ReleaseMark, so the mark's destructor runs when the registrar drops
        // this video-output callback.
        registrar.addVideoOutput([mark = std::make_shared<ReleaseMark>(log)](QQmlEngine *) {});
        registrar.noteRegistered(QStringLiteral("video_output"));

        EXPECT_EQ(registrar.registrationOrder(),
                  (QStringList{"secure_storage", "media_libraries", "url_launcher", "video_output"}));
        // Nothing may be released while the registrar is alive.
        EXPECT_TRUE(log->isEmpty());
    }
    EXPECT_EQ(*log, (QStringList{"video_output", "url_launcher", "secure_storage"}));
}
