#include "support/log_redaction.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

// One QGuiApplication for the whole test executable. Offscreen unless the test asks for a
// real display (video and window tests set QT_QPA_PLATFORM=xcb).
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setOrganizationName(QStringLiteral("Zelto TV"));
    QCoreApplication::setApplicationName(QStringLiteral("Zelto TV test"));
    zelto::installRedactingMessageHandler();
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
