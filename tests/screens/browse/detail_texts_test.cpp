/*
 * Checks the detail screen's text helpers with fixed cases: position clock text, removal of season
 * and episode markers from episode titles, and which trailer ids give an https watch page.
 */
#include "screens/detail/detail_texts.h"

#include <gtest/gtest.h>

using namespace zelto;

namespace {

TEST(DetailTexts, positionsReadAsMinutesBelowAnHourElseHours)
{
    // Below an hour m:ss (65 → 1:05); from an hour h:mm:ss (3723 → 1:02:03, 36000 → 10:00:00).
    const QList<QPair<qint64, QString>> cases{{0, "0:00"},       {65, "1:05"},      {59 * 60 + 59, "59:59"},
                                              {3600, "1:00:00"}, {3723, "1:02:03"}, {36000, "10:00:00"}};
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(clockText(seconds), text) << seconds;
}

TEST(DetailTexts, episodeTitlesLoseTheShowsSeasonAndEpisodeMarker)
{
    // Markers in either case, with or without spaces, and followed by a dash, colon, middle dot,
    // en dash or nothing are removed together with the show name before them.
    const QList<QPair<QString, QString>> cases{
        {"Dark S01E05 - Truths", "Truths"},
        {"Dark s2 e10: Lost", "Lost"},
        {"Dark S01E05 · Name", "Name"},
        {"Dark S01E05 – Name", "Name"},
        {"S03E01 Start", "Start"},
        {"A title without a marker", "A title without a marker"},
        {"", ""},
    };
    for (const auto &[title, shown] : cases)
        EXPECT_EQ(episodeTitle(title), shown) << title.toStdString();
}

TEST(DetailTexts, trailerPagesOnlyForWellFormedIdsOverHttps)
{
    const std::optional<QUrl> page = trailerAddress(QStringLiteral("dQw4w9WgXcQ"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->toString(), "https://www.youtube.com/watch?v=dQw4w9WgXcQ");
    EXPECT_TRUE(trailerAddress(QStringLiteral("a_b-C0123-9")));
    // Ten and twelve characters, a slash or query, an ampersand, a space and the empty id all give
    // no page.
    for (const QString bad : {"dQw4w9WgXc", "dQw4w9WgXcQQ", "abc/def?g=h", "dQw4w9&gXcQ", "dQw4w9 gXcQ", ""})
        EXPECT_FALSE(trailerAddress(bad)) << bad.toStdString();
}

} // namespace
