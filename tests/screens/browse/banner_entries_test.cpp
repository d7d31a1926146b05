/*
 * Checks how banner entries are chosen from a row and from the service's featured list, and how a
 * list of entries is named. localBannerEntries keeps pictured titles rated 6.5 or more, best
 * first. If none qualify it falls back to the pictured titles in row order, and every entry takes
 * the row's kind. bannerEntries uses featured titles only when three of the tab's kind remain
 * after hidden adult titles are dropped. bannerIdentity names each entry by kind and id.
 */
#include "common/catalog_test_kit.h"
#include "screens/browse/banner_entries.h"

#include <gtest/gtest.h>

using namespace zelto;
using zelto::testing::namesOf;

namespace {

Item title(const QString &name, const QString &rating, const QString &icon = QStringLiteral("http://p/i.png"),
           Kind kind = Kind::movie)
{
    // The counter is static, so ids keep rising across every test in the binary and no two titles
    // share one.
    static qint64 next = 1;
    return Item{kind, next++, name, icon, rating, QStringLiteral("mp4"), {}, QStringLiteral("1")};
}

TEST(BannerEntries, wellRatedPicturedTitlesBestFirstElsePicturedOnesInOrder)
{
    const QList<Item> row{title("Low", "5"),         title("Comma", "7,2"), title("NoIcon", "9.9", ""),
                          title("Top", "8.1"),       title("Edge", "6.5"),  title("Garbled", "n/a"),
                          title("JustBelow", "6.49")};
    // A comma counts as a decimal point, 6.5 is just enough while 6.49 is not, and unpictured or
    // unparsable titles drop out. That leaves Top 8.1, Comma 7.2 and Edge 6.5, and a limit of 2
    // cuts off Edge.
    EXPECT_EQ(namesOf(localBannerEntries(row, Kind::movie, 5)), (QStringList{"Top", "Comma", "Edge"}));
    EXPECT_EQ(namesOf(localBannerEntries(row, Kind::movie, 2)), (QStringList{"Top", "Comma"}));

    const QList<Item> unrated{title("A", ""), title("B", "3", ""), title("C", "x"), title("D", "6")};
    // No pictured title reaches 6.5, so the pictured ones come in row order: B has no picture, and
    // D at 6 is kept as a pictured title.
    EXPECT_EQ(namesOf(localBannerEntries(unrated, Kind::movie, 3)), (QStringList{"A", "C", "D"}));

    // When no title has a picture there is nothing to fall back on, and the list is empty.
    EXPECT_TRUE(localBannerEntries({title("A", "9", ""), title("B", "8", "")}, Kind::movie, 3).isEmpty());

    // Entries take the row's kind.
    const QList<Item> entries = localBannerEntries({title("S", "7", "http://p/s.png", Kind::movie)}, Kind::series, 3);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().kind, Kind::series);
}

TEST(BannerEntries, exactlyThreeFeaturedOfTheTabsKindElseTheLocalPicks)
{
    const QList<Item> local{title("Local", "8")};
    const QList<Item> featured{title("F1", "8", "i", Kind::movie), title("F2", "8", "i", Kind::series),
                               title("F3", "8", "i", Kind::movie), title("F4", "8", "i", Kind::movie),
                               title("F5", "8", "i", Kind::series)};
    EXPECT_EQ(namesOf(bannerEntries(featured, std::nullopt, local)), (QStringList{"F1", "F2", "F3"}));
    // With no kind any three will do; for movies, F2 is skipped for being a series.
    EXPECT_EQ(namesOf(bannerEntries(featured, Kind::movie, local)), (QStringList{"F1", "F3", "F4"}));
    // Two series only: the tab's own picks.
    EXPECT_EQ(namesOf(bannerEntries(featured, Kind::series, local)), QStringList{"Local"});

    // Hidden adult titles do not count.
    Catalog::adultSet.insert(QStringLiteral("m:") + Catalog::anorm(QStringLiteral("F3")));
    // Hiding F3 leaves only F1 and F4 as movies among the first four, one short of three.
    EXPECT_EQ(namesOf(bannerEntries(featured.mid(0, 4), Kind::movie, local)), QStringList{"Local"});
    Catalog::adultSet.clear();
}

TEST(BannerEntries, identityNamesEveryEntryByKindAndId)
{
    const Item a{Kind::movie, 4, "A"};
    const Item b{Kind::series, 4, "B"};
    // Entries are joined by commas in list order, so the same entries in another order get another
    // name.
    EXPECT_EQ(bannerIdentity({a, b}), "movie:4,series:4");
    EXPECT_NE(bannerIdentity({a, b}), bannerIdentity({b, a}));
    EXPECT_EQ(bannerIdentity({}), "");
}

} // namespace
