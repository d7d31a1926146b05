/*
 * Test fixture for catalogue tests against a fake panel. The suite points XDG_DATA_HOME at a
 * temporary folder, and each test empties the cache folder before it starts. Every test gets a
 * fresh FakePanel and a Catalog source built from the panel's address and the shared credentials.
 * The process-wide adult settings are reset after every test.
 */
#pragma once

#include "catalog.h"
#include "fakes/panel/fake_panel.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace zelto::testing {

inline const QString panelUser = QStringLiteral("user one");
inline const QString panelPassword = QStringLiteral("p@ss+word");

// A panel on loopback, a source over it and an empty catalogue cache folder of this process.
class PanelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Static, so the folder outlives every test and is shared by all of them until the process
        // ends.
        static QTemporaryDir dataHome;
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    }

    void SetUp() override
    {
        QDir folder(Catalog::cacheFolder());
        // An empty path would make QDir act on the current directory, so the assert stops the test
        // before the loop below runs.
        ASSERT_FALSE(folder.path().isEmpty());
        // Only files are removed; subfolders stay.
        for (const QString &name : folder.entryList(QDir::Files))
            folder.remove(name);
    }

    void TearDown() override
    {
        Catalog::adultAllowed = false;
        Catalog::adultSet.clear();
    }

    std::unique_ptr<Catalog> newSource() const
    {
        return std::make_unique<Catalog>(Catalog::Xtream{panel->address(), panelUser, panelPassword});
    }

    // Declaration order matters: panel is initialised first, so it exists when source's
    // initialiser reads panel->address().
    std::unique_ptr<FakePanel> panel = std::make_unique<FakePanel>(panelUser, panelPassword);
    std::unique_ptr<Catalog> source = newSource();
};

} // namespace zelto::testing
