/*
 * Checks that Project resolves a relative folder against the program's folder, whatever the
 * working directory, and drops a leading "./" and a trailing slash. An absolute folder is kept as
 * given, and the library path is app.so inside the folder.
 */
#include "engine/project.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using zelto::Project;

TEST(Project, RelativeFolderIsTakenFromTheProgramsFolderNotTheCurrentOne)
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString before = QDir::currentPath();
    QTemporaryDir elsewhere;
    // The working directory is moved to an empty temporary folder so that a result built from it
    // would differ; it is restored at the end.
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));

    const struct {
        QString folder;
        QString expected;
    } cases[] = {
        {QStringLiteral("data"), programFolder + QStringLiteral("/data")},
        {QStringLiteral("./data/"), programFolder + QStringLiteral("/data")},
        {QStringLiteral("/opt/zelto/data"), QStringLiteral("/opt/zelto/data")},
    };
    for (const auto &c : cases) {
        const Project project(c.folder);
        EXPECT_EQ(project.folder(), c.expected);
        EXPECT_EQ(project.appLibraryPath(), c.expected + QStringLiteral("/app.so"));
    }
    QDir::setCurrent(before);
}
