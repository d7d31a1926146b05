#pragma once

#include "sources/cache/catalog_cache_file.h"
#include "sources/catalog.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zelto::testing {

inline QStringList namesOf(const QList<Item> &items)
{
    QStringList names;
    for (const Item &item : items)
        names << item.name;
    return names;
}

inline QStringList titlesOf(const QList<Category> &categories)
{
    QStringList titles;
    for (const Category &category : categories)
        titles << category.title;
    return titles;
}

inline QStringList titlesOf(const QList<Programme> &programmes)
{
    QStringList titles;
    for (const Programme &programme : programmes)
        titles << programme.title;
    return titles;
}

// An empty catalogue cache folder of this process for every test, and the process-wide adult
// filter back to its start afterwards.
class CatalogCacheTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static QTemporaryDir dataHome;
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    }

    void SetUp() override
    {
        // A write that an earlier case started lands before the folder is emptied.
        CatalogCacheFile::finishBackgroundWrites();
        QDir folder(Catalog::cacheFolder());
        ASSERT_FALSE(folder.path().isEmpty());
        for (const QString &name : folder.entryList(QDir::Files))
            folder.remove(name);
    }

    void TearDown() override
    {
        Catalog::adultAllowed = false;
        Catalog::adultSet.clear();
    }
};

} // namespace zelto::testing
