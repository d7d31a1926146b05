/*
 * Checks when ServiceConfig accepts a service address and token, where it reads them from, and how
 * ZeltoApi behaves when it has none. Direct construction covers the rules for address, token and
 * web site. load() reads a JSON file whose values ZELTO_SERVICE_BASE, ZELTO_SERVICE_TOKEN and
 * ZELTO_SERVICE_SITE override one by one. EnvironmentValue limits each variable to one block, so
 * later tests see the environment unchanged.
 */
#include "common/task_wait.h"
#include "fakes/service/fake_service.h"
#include "service/service_config.h"
#include "service/zelto_api.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zelto;
using namespace zelto::testing;

namespace {

const QString token = FakeService::accessToken;

// Sets an environment variable for one test and restores it afterwards.
class EnvironmentValue
{
public:
    // The old value is read in the initializer list, before qputenv in the body replaces it. Only
    // the pointer to name is kept, so name must outlive the object; every caller here passes a
    // string literal.
    EnvironmentValue(const char *name, const QByteArray &value) : m_name(name), m_old(qgetenv(name))
    {
        // Kept apart from m_old because an unset variable and an empty one both read as an empty
        // QByteArray. The destructor needs this to unset the variable rather than set it back to
        // empty.
        m_had = qEnvironmentVariableIsSet(name);
        qputenv(name, value);
    }
    ~EnvironmentValue()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    QByteArray m_old;
    bool m_had = false;
};

// Always writes service.json, so a second call in the same folder replaces the first content. The
// QFile closes at return, so the bytes are on disk before the caller loads the path.
QString writeFile(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.filePath("service.json");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
}

TEST(ServiceConfig, AcceptsHttpsAndPlainHttpOnlyOnThisMachine)
{
    const struct {
        const char *base;
        bool usable;
    } cases[] = {
        {"https://service.example/api/v1", true},
        {"http://127.0.0.1:8080/api/v1", true},
        {"http://localhost/api/v1", true},
        {"http://service.example/api/v1", false},
        {"http://127.0.0.2/api/v1", false},
        {"ftp://service.example/api/v1", false},
        {"https://service.example/api/v1?key=1", false},
        {"https://user:pw@service.example/api/v1", false},
        {"service.example/api/v1", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ServiceConfig(c.base, token).isUsable(), c.usable) << c.base;
}

TEST(ServiceConfig, RefusesAMissingOrUnsafeToken)
{
    EXPECT_FALSE(ServiceConfig("https://service.example/api/v1", "").isUsable());
    // Control characters and spaces in the token make the config unusable, so the token cannot
    // spill into another header line.
    EXPECT_FALSE(ServiceConfig("https://service.example/api/v1", "zt_1\r\nX-Evil: 1").isUsable());
    EXPECT_FALSE(ServiceConfig("https://service.example/api/v1", "zt_1 2").isUsable());
    const ServiceConfig config("https://service.example/api/v1/", token);
    ASSERT_TRUE(config.isUsable());
    // A trailing slash on the address is dropped.
    EXPECT_EQ(config.base(), "https://service.example/api/v1");
    EXPECT_EQ(config.token(), token);
    EXPECT_FALSE(ServiceConfig().isUsable());
    // Even with nothing configured, problem() must give a reason that can be shown.
    EXPECT_FALSE(ServiceConfig().problem().isEmpty());
}

TEST(ServiceConfig, TheWebSiteIsItsOwnAddressOrTheOriginOfTheService)
{
    const struct {
        const char *site;
        const char *expected;
    } cases[] = {
        {"https://www.zelto.example/", "https://www.zelto.example"},
        {"http://127.0.0.1:8080/site", "http://127.0.0.1:8080/site"},
        {"", "https://service.example:8443"},
        {"ftp://www.zelto.example", "https://service.example:8443"},
        {"https://www.zelto.example/?to=elsewhere", "https://service.example:8443"},
        {"www.zelto.example", "https://service.example:8443"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ServiceConfig("https://service.example:8443/api/v1", token, c.site).site(), QUrl(c.expected))
            << c.site;
    // The site stands on its own: it is kept even though an empty base and token leave the config
    // unusable.
    EXPECT_EQ(ServiceConfig("", "", "https://www.zelto.example").site(), QUrl("https://www.zelto.example"));
    EXPECT_TRUE(ServiceConfig().site().isEmpty());

    QTemporaryDir dir;
    const QString path =
        writeFile(dir, R"({"base":"https://file.example/api/v1","token":"zt_file","site":"https://web.example"})");
    EXPECT_EQ(ServiceConfig::load(path).site(), QUrl("https://web.example"));
    // While this object lives, the variable wins over the site in the file.
    EnvironmentValue site("ZELTO_SERVICE_SITE", "https://env.example");
    EXPECT_EQ(ServiceConfig::load(path).site(), QUrl("https://env.example"));
}

TEST(ServiceConfig, ReadsTheFileAndLetsTheEnvironmentOverrideEachValue)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, R"({"base":"https://file.example/api/v1","token":"zt_file"})");
    const ServiceConfig fromFile = ServiceConfig::load(path);
    EXPECT_EQ(fromFile.base(), "https://file.example/api/v1");
    EXPECT_EQ(fromFile.token(), "zt_file");
    {
        // Only the overridden value changes; the token still comes from the file.
        EnvironmentValue base("ZELTO_SERVICE_BASE", "http://127.0.0.1:9/api/v1");
        const ServiceConfig overridden = ServiceConfig::load(path);
        EXPECT_EQ(overridden.base(), "http://127.0.0.1:9/api/v1");
        EXPECT_EQ(overridden.token(), "zt_file");
    }
    {
        EnvironmentValue tokenValue("ZELTO_SERVICE_TOKEN", "zt_env");
        EXPECT_EQ(ServiceConfig::load(path).token(), "zt_env");
    }
    {
        EnvironmentValue base("ZELTO_SERVICE_BASE", "https://env.example/api/v1");
        EnvironmentValue tokenValue("ZELTO_SERVICE_TOKEN", "zt_env");
        // With both values in the environment, a missing file still gives a usable config.
        EXPECT_TRUE(ServiceConfig::load(dir.filePath("missing.json")).isUsable());
    }
}

TEST(ServiceConfig, SaysWhyAFileCannotBeUsed)
{
    QTemporaryDir dir;
    EXPECT_FALSE(ServiceConfig::load(dir.filePath("missing.json")).isUsable());

    const ServiceConfig broken = ServiceConfig::load(writeFile(dir, "{not json"));
    EXPECT_FALSE(broken.isUsable());
    // A parse failure names the file it came from.
    EXPECT_TRUE(broken.problem().contains("service.json"));

    const ServiceConfig plain =
        ServiceConfig::load(writeFile(dir, R"({"base":"http://x.example/api/v1","token":"t"})"));
    EXPECT_FALSE(plain.isUsable());
    // A plain http address that is not local is refused with a reason that mentions https.
    EXPECT_TRUE(plain.problem().contains("https"));
}

TEST(ServiceConfig, LooksBesideTheLibraryThatHoldsTheClient)
{
    // The client is linked into this test program, so its folder is the program's.
    const QString path = ServiceConfig::defaultFilePath();
    EXPECT_EQ(QFileInfo(path).fileName(), "service.json");
    EXPECT_EQ(QFileInfo(path).absolutePath(), QCoreApplication::applicationDirPath());
}

TEST(ServiceConfig, WithoutConfigurationCallsFailClearlyAndSendNothing)
{
    FakeService fake;
    // A default ServiceConfig is unusable, so every call below must end without reaching the fake
    // service.
    ZeltoApi api{ServiceConfig()};
    try {
        awaitTask(api.login("ayse", "secret"));
        FAIL() << "sign-in without a service succeeded";
    } catch (const ApiException &failure) {
        EXPECT_EQ(failure.error, "no_service");
        EXPECT_EQ(failure.status, 0);
        EXPECT_FALSE(failure.message.isEmpty());
    }
    // Calls that do not throw give empty or default answers: no clip, a silent watched report and
    // true for stillMaintenance.
    EXPECT_EQ(awaitTask(api.clip("", 1, "Film", false)), std::nullopt);
    awaitTask(api.watched("", "live", "TRT 1", "", 1));
    EXPECT_TRUE(awaitTask(api.stillMaintenance()));
    EXPECT_TRUE(fake.http().requests().isEmpty());
}

} // namespace
