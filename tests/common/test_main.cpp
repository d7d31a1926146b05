#include "common/processor_share.h"
#include "support/http_transport.h"
#include "support/log_redaction.h"

#include <QGuiApplication>
#include <gtest/gtest.h>
#include <memory>

// One QGuiApplication for the whole test executable. Offscreen unless the test asks for a
// real display (the video and window tests, through tests/common/display).
int main(int argc, char **argv)
{
    zelto::testing::keepToTheGivenProcessors();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setOrganizationName(QStringLiteral("Zelto TV"));
    QCoreApplication::setApplicationName(QStringLiteral("Zelto TV test"));
    zelto::installRedactingMessageHandler();
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The shared transport ends while the application still runs, so that Qt's network thread
    // deletes what it holds; ended after the application, its objects would be left over.
    auto transport = std::make_unique<zelto::QtHttpTransport>();
    zelto::HttpTransport::setShared(transport.get());
    const int failed = RUN_ALL_TESTS();
    zelto::HttpTransport::setShared(nullptr);
    transport.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return failed;
}
