/*
 * Checks TopChannelPicker's static scoring and picking on fixed channel names and group titles.
 * turkishScore weighs Turkish signs in a channel name together with its group title, qualityScore
 * rates the resolution tag in the name, and pick returns the best-scoring item whose name matches
 * a group.
 */
#include "state/top_channel_picker.h"

#include "common/printers.h"

#include <gtest/gtest.h>

namespace zelto::testing {
namespace {

TEST(TopChannelPicker, ScoresTurkishChannelsOfGoodQuality)
{
    // "\b" is ASCII: a Turkish letter after "tr" ends the word, "TRT" does not.
    const struct {
        // In these cases a TR tag in the name scores 20, or 40 in a Turkish title, while a foreign
        // tag such as UK or an unmatched name can score -15. A foreign tag in the title with a
        // Turkish word drops the score to 5. Quality is 0 for SD, 1 with no tag or with HDR, 2 for
        // HD, and 3 for FHD, 4K and UHD.
        const char *name;
        const char *title;
        int turkish;
        int quality;
    } cases[] = {
        {"TR: Show TV HD", "TR | Ulusal", 40, 2},
        {"Show TV", "Eğlence", 0, 1},
        {"UK: Show TV FHD", "UK", -15, 3},
        {"TRT 1", "", 0, 1},
        {"TRT 1 HD", "TRT", 0, 2},
        {"tr| ATV", "", 20, 1},
        {"[TR] Kanal D SD", "", 20, 0},
        {"(tr) Star 4K", "", 20, 3},
        {"TRŞ Haber", "", 20, 1},
        {"Kanal 7", "TÜRK Kanalları", 20, 1},
        {"Kanal 7", "Yerel", 20, 1},
        {"Kanal 7", "ulusal", 20, 1},
        {"Kanal 7", "DE | Yerel", 5, 1},
        {"Kanal 7", "FR | Türk", 5, 1},
        {"Kanal 7", "UK | Trending", 0, 1},
        {"FR: TRT World UHD", "", 0, 3},
        {"Sport de Luxe", "", -15, 1},
        {"DE: Das Erste", "Deutschland", 0, 1},
        {"Kanal D HDR", "", 0, 1},
        {"Kanal D FHD", "", 0, 3},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TopChannelPicker::turkishScore(QString::fromUtf8(c.name), QString::fromUtf8(c.title)), c.turkish)
            << c.name << " in " << c.title;
        EXPECT_EQ(TopChannelPicker::qualityScore(QString::fromUtf8(c.name)), c.quality) << c.name;
    }
}

TEST(TopChannelPicker, BestScoreWinsAndAnEqualScoreKeepsTheFirst)
{
    const Item plain{Kind::live, 1, "Show TV", "", "", "mp4", "", "2"};
    const Item turkish{Kind::live, 2, "TR: Show TV HD", "", "", "mp4", "", "1"};
    const Item twin{Kind::live, 3, "TR: Show TV HD", "", "", "mp4", "", "1"};
    const QHash<QString, QString> titles{{"1", "TR | Ulusal"}, {"2", QString::fromUtf8("Eğlence")}};
    const QList<QStringList> groups{{"show tv"}};
    // turkish and twin score the same and beat plain, so whichever of the two comes first in the
    // list is picked.
    EXPECT_EQ(TopChannelPicker::pick(groups, {plain, turkish, twin}, titles), QList<Item>{turkish});
    EXPECT_EQ(TopChannelPicker::pick(groups, {twin, turkish, plain}, titles), QList<Item>{twin});
    // With no titles at all, plain still wins as the only match.
    EXPECT_EQ(TopChannelPicker::pick(groups, {plain}, {}), QList<Item>{plain});
    // A channel no group names gives an empty result.
    EXPECT_TRUE(TopChannelPicker::pick(groups, {Item{Kind::live, 4, "Kanal D"}}, titles).isEmpty());
}

} // namespace
} // namespace zelto::testing
