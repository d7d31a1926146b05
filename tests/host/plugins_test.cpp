/*
 * Exercises the desktop host plugins in three tests. The first covers process preparation and
 * registration order on a PluginRegistrar. The second covers the URL launcher's scheme filter,
 * with every scheme the cases use redirected through QDesktopServices to an in-process UrlCatcher.
 * The third covers the program launcher, using a shell script written into a temporary folder. The
 * URL handlers are unset at the end, so the redirect does not outlast its test.
 */
#include "common/event_bound.h"
#include "common/wait_for.h"
#include "engine/plugin_registrar.h"
#include "plugins/plugin_registrant.h"
#include "plugins/program_launcher_plugin.h"
#include "plugins/url_launcher_plugin.h"

#include <QDesktopServices>
#include <QFile>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <gtest/gtest.h>

using zelto::PluginRegistrar;
using zelto::testing::waitFor;

namespace {

// Stands in for the system browser and every other URL handler.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Every URL handed to the catcher; the test clears it before each case.
    QList<QUrl> opened;

public slots:
    // QDesktopServices invokes this slot by the name "open" given to setUrlHandler, so the two
    // must match.
    void open(const QUrl &url) { opened.append(url); }
};

} // namespace

TEST(HostPlugins, RegisterInOrderAndPrepareTheProcess)
{
    // A numeric locale other than "C" is put in place first. The check at the end then shows that
    // preparation or registration set it back to "C", rather than finding it there already.
    std::setlocale(LC_NUMERIC, "C.UTF-8");
    zelto::preparePlugins();
    // Preparation also has to select OpenGL as the Qt Quick graphics API.
    EXPECT_EQ(QQuickWindow::graphicsApi(), QSGRendererInterface::OpenGL);

    PluginRegistrar registrar;
    zelto::registerPlugins(registrar);
    // The comparison covers order as well as membership. Only four names are registered, while the
    // getters below also require a program launcher and a wake lock.
    EXPECT_EQ(registrar.registrationOrder(),
              (QStringList{"secure_storage", "media_libraries", "url_launcher", "video_output"}));
    EXPECT_NE(registrar.secureStorage(), nullptr);
    EXPECT_NE(registrar.urlLauncher(), nullptr);
    EXPECT_NE(registrar.programLauncher(), nullptr);
    EXPECT_NE(registrar.wakeLock(), nullptr);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

TEST(HostPlugins, UrlLauncherOpensOnlyWebAddresses)
{
    UrlCatcher catcher;
    // Every scheme in the cases goes to the catcher. A refused URL that slipped through would show
    // up in catcher.opened instead of reaching a real handler.
    const QStringList schemes{"http", "https", "file", "ftp", "mailto", "javascript", "smb"};
    for (const auto &scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");

    const struct {
        const char *url;
        bool opens;
    } cases[] = {
        {"https://zelto.example/gizlilik-politikasi", true},
        {"http://zelto.example/iletisim", true},
        {"HTTPS://ZELTO.EXAMPLE/kullanim-kosullari", true},
        {"file:///etc/passwd", false},
        {"ftp://zelto.example/file", false},
        {"mailto:help@zelto.example", false},
        {"javascript:alert(1)", false},
        {"smb://server/share", false},
        {"https://", false},
        {"zelto.example/page", false},
        {"", false},
    };
    zelto::DesktopUrlLauncher launcher;
    for (const auto &c : cases) {
        catcher.opened.clear();
        // The return value and the catcher count are both checked. A launcher that reports false
        // but still opens fails, and so does one that reports true without opening.
        EXPECT_EQ(launcher.open(QUrl(QString::fromLatin1(c.url))), c.opens) << c.url;
        EXPECT_EQ(catcher.opened.size(), c.opens ? 1 : 0) << c.url;
    }
    for (const auto &scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

// The installer step runs on Windows only; here the same call starts a stand-in program.
TEST(HostPlugins, ProgramLauncherStartsAProgramFileByItsFullPathOnly)
{
    QTemporaryDir folder;
    // The file is named like an installer but is a shell script, which this platform runs through
    // its shebang line.
    const QString program = folder.filePath(QStringLiteral("ZeltoTV-Setup-1.3.0.exe"));
    const QString mark = folder.filePath(QStringLiteral("ran"));
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes its argument count into "ran" beside itself. This shows that it ran and
    // whether arguments were passed.
    script.write("#!/bin/sh\necho $# > \"$(dirname \"$0\")/ran\"\n");
    script.close();
    // Owner-only execute permission is enough for the launcher to start it.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    zelto::DesktopProgramLauncher launcher;
    ASSERT_TRUE(launcher.startDetached(program));
    // The start is detached, so the test polls for the marker file up to the shared event bound.
    ASSERT_TRUE(waitFor([&] { return QFile(mark).size() > 0; }, zelto::testing::eventBoundMs));
    QFile written(mark);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().trimmed(), "0") << "started without arguments";

    // All four are refused: a bare program name, a relative path, a full path to a file that does
    // not exist, and a directory.
    for (const QString &refused : {QStringLiteral("sh"), QStringLiteral("updates/ZeltoTV-Setup.exe"),
                                   folder.filePath(QStringLiteral("missing.exe")), folder.path()})
        EXPECT_FALSE(launcher.startDetached(refused)) << refused.toStdString();
}

#include "plugins_test.moc"
