/*
 * Gives the demo tests a fixture built on the catalog cache fixture. It owns a demo service with
 * freshly generated credentials, collects every line the service logs, and holds a service client
 * aimed at the demo's base address. SetUp connects the log before starting the service, so no
 * early line is missed, and fails the test with the service's problem when it cannot start. The
 * helpers sign in, enter a profile and fetch raw addresses, each run to its end through awaitTask.
 */
#pragma once

#include "common/catalog_test_kit.h"
#include "common/event_bound.h"
#include "common/printers.h"
#include "common/task_wait.h"
#include "common/wait_for.h"
#include "demo_service.h"
#include "service/zelto_api.h"
#include "support/http_transport.h"

#include <gtest/gtest.h>

namespace zelto::testing {

// The demo service over the media of the build folder.
inline demo::DemoService::Options demoOptions(std::optional<QString> release = std::nullopt, bool forced = false)
{
    demo::DemoService::Options options;
    options.mediaFolder = QStringLiteral(ZELTO_DEMO_MEDIA);
    options.release = std::move(release);
    options.forcedRelease = forced;
    return options;
}

// A started demo service and the player's service client on it.
class DemoTest : public CatalogCacheTest
{
protected:
    void SetUp() override
    {
        CatalogCacheTest::SetUp();
        QObject::connect(&demo, &demo::DemoService::logged, [this](const QString &line) { log << line; });
        ASSERT_TRUE(demo.start()) << demo.problem().toStdString();
    }

    // Waits (bounded) until the service has logged this many lines holding the text.
    bool waitForLog(const QString &text, int count = 1)
    {
        // Counts every logged line that contains the text, so a count of 2 waits for the second
        // such line.
        return waitFor([&] { return log.filter(text).size() >= count; }, eventBoundMs);
    }

    const demo::DemoCredentials &credentials() const { return demo.credentials(); }
    Session signIn() { return awaitTask(api.login(credentials().login, credentials().password)); }
    QString enter(qint64 profileId, std::optional<QString> pin = std::nullopt)
    {
        // Each call signs in anew, so the profile token always comes from a fresh session.
        return awaitTask(api.selectProfile(signIn().userToken, profileId, std::move(pin)));
    }
    static HttpResponse get(const QString &url, HttpHeaders headers = {})
    {
        HttpRequest request;
        request.url = QUrl(url);
        request.headers = std::move(headers);
        // Redirects are not followed, so a test sees the status the demo itself answered.
        request.redirects = RedirectPolicy::none;
        return awaitTask(HttpTransport::shared().send(std::move(request)));
    }

    demo::DemoService demo{demoOptions(), demo::DemoCredentials::generate()};
    QStringList log;
    // Members are built in declaration order, so api is made only after demo exists and can read
    // its base address and token.
    ZeltoApi api{ServiceConfig(demo.serviceBase(), demo.credentials().accessToken)};
};

} // namespace zelto::testing
