/*
 * Checks Recommendations::tasteOf, which turns a watch history into ranked categories and a set of
 * watched "kind:id" keys. Only movie and series entries take positions, each adding 1/(position/6
 * + 1) to its category, highest total first.
 */
#include "state/recommendations.h"

#include "common/printers.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace zelto::testing {
namespace {

QJsonObject entry(const QString &word, qint64 id, const QJsonValue &category)
{
    // Every entry has "at" 1, so only its place in the array tells entries apart.
    QJsonObject made{{"k", word}, {"id", id}, {"at", 1}};
    // QJsonValue() is Null rather than undefined, so that entry still carries "cid": null and is
    // expected to count as watched without feeding a category.
    if (!category.isUndefined())
        made.insert("cid", category);
    return made;
}

TEST(Recommendations, RecentCategoriesWeighMore)
{
    // Positions count movies and series only: the live entry and the map without a kind are left out.
    const QJsonArray history{entry("vod", 1, "a"),  entry("live", 9, "z"),         QJsonObject{{"id", 3}},
                             entry("series", 2, 7), entry("vod", 3, QJsonValue()), entry("vod", 4, ""),
                             entry("vod", 5, "c"),  entry("vod", 6, "c"),          entry("series", 8, "b"),
                             entry("vod", 10, "d")};
    const Recommendations::Taste taste = Recommendations::tasteOf(history);
    ASSERT_EQ(taste.categories.size(), 3);
    // a: 1.0 at 0; c: 1/(4/6+1) + 1/(5/6+1) = 1.145; 7: 1/(1/6+1) = 0.857; b (at 6) 0.5; d 0.462.
    EXPECT_EQ(taste.categories.at(0).id, "c");
    EXPECT_NEAR(taste.categories.at(0).score, 0.6 + 6.0 / 11, 1e-9);
    EXPECT_EQ(taste.categories.at(1).id, "a");
    EXPECT_DOUBLE_EQ(taste.categories.at(1).score, 1.0);
    EXPECT_EQ(taste.categories.at(2).id, "7");
    EXPECT_EQ(taste.categories.at(2).kind(), Kind::series);
    EXPECT_NEAR(taste.categories.at(2).score, 6.0 / 7, 1e-9);
    // Live 9 and the map without "k" are absent, while vod:3 and vod:4 stay although their
    // categories are null or empty.
    EXPECT_EQ(taste.watched,
              (QSet<QString>{"vod:1", "series:2", "vod:3", "vod:4", "vod:5", "vod:6", "series:8", "vod:10"}));
}

TEST(Recommendations, EqualScoresKeepTheOrderFirstSeen)
{
    const QJsonArray history{entry("series", 1, "x"), entry("vod", 2, "y"), entry("vod", 3, "x")};
    const Recommendations::Taste taste = Recommendations::tasteOf(history);
    ASSERT_EQ(taste.categories.size(), 3);
    // "x" under series and under vod are two categories, each keeping its own word.
    EXPECT_EQ(taste.categories.at(0).word, "series");
    EXPECT_EQ(taste.categories.at(1).id, "y");
    EXPECT_EQ(taste.categories.at(2).word, "vod");
    EXPECT_EQ(taste.categories.at(2).id, "x");
}

} // namespace
} // namespace zelto::testing
