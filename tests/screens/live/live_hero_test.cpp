/*
 * Tests the live banner's state without its page. It checks which top channels become pages,
 * depending on the preview shots the state loads, and how the pages turn on the fixture's clock.
 * Each test enters the profile, gives the banner channels with setTop and reads back its pages or
 * page. The turning test also gives it a pager item in a window, then switches shown and
 * interacting.
 */
#include "channel_line_fixture.h"
#include "screens/channels/channel_list_model.h"
#include "screens/live/live_hero_state.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

namespace zelto::testing {
namespace {

// The banner's choice of pages and its turning, over the state's preview shots, in fake time.
class LiveHeroTest : public ChannelLineTest
{
protected:
    // The channels get ids 1 to count and are named Kanal 1, Kanal 2 and so on.
    QList<Item> top(int count) const
    {
        QList<Item> channels;
        for (int i = 1; i <= count; ++i)
            channels.append(Item{Kind::live, i, QStringLiteral("Kanal %1").arg(i)});
        return channels;
    }
    // Each key becomes a group of its own and gets a shot address under that key. The keys are the
    // channel names in lower case.
    void shots(const QStringList &keys)
    {
        QJsonObject byKey;
        QJsonArray groups;
        for (const QString &key : keys) {
            byKey.insert(key, "http://127.0.0.1:9/" + key);
            groups.append(QJsonArray{key});
        }
        featureTop(groups, byKey);
    }
    QList<qint64> pages(const LiveHeroState &hero) const
    {
        QList<qint64> ids;
        for (const Item &channel : hero.channels()->channels())
            ids << channel.id;
        return ids;
    }
};

TEST_F(LiveHeroTest, PagesAreTheChannelsWithShotsWhenTwoHaveOneElseTheFirstSix)
{
    shots({"kanal 3"});
    AppState &app = enter();
    LiveHeroState hero;
    hero.setTop(top(8), &app);
    // With one shot among eight channels, the pages are the first six channels.
    EXPECT_EQ(pages(hero), (QList<qint64>{1, 2, 3, 4, 5, 6})); // one shot is not enough

    shots({"kanal 2", "kanal 4", "kanal 5", "kanal 6", "kanal 7", "kanal 8", "kanal 1"});
    // The shots are loaded again so that the state sees the new list.
    awaitTask(app.loadExtra());
    hero.setTop(top(8), &app);
    // Seven channels have shots, and channel 3 has none. The pages are the first six with a shot,
    // in channel order, so channel 8 is left out.
    EXPECT_EQ(pages(hero), (QList<qint64>{1, 2, 4, 5, 6, 7}));
    hero.setTop({}, &app);
    EXPECT_EQ(hero.channels()->count(), 0);
}

TEST_F(LiveHeroTest, TurnsEveryEightSecondsWhileShownAndNotInUseAndClampsItsPage)
{
    AppState &app = enter();
    LiveHeroState hero;
    // The pager, in view in its window.
    QQuickWindow window;
    window.resize(640, 360);
    QQuickItem pager(window.contentItem());
    pager.setSize({640, 300});
    hero.setPager(&pager);
    hero.setTop(top(3), &app);
    QSignalSpy scrolls(&hero, &LiveHeroState::scrollRequested);
    // The banner is not shown yet, so eight seconds turn nothing.
    clock.advance(8000);
    EXPECT_EQ(hero.page(), 0); // not shown
    hero.setShown(true);
    clock.advance(8000);
    EXPECT_EQ(hero.page(), 1);
    ASSERT_EQ(scrolls.count(), 1);
    // The turn asks for a scroll that lasts turnMs.
    EXPECT_EQ(scrolls.at(0).at(1).toInt(), LiveHeroState::turnMs);
    hero.setInteracting(true);
    clock.advance(8000);
    EXPECT_EQ(hero.page(), 1);
    hero.setInteracting(false);
    // Sixteen seconds turn twice, from page 1 to the last page, 2, and then back to 0.
    clock.advance(16000);
    EXPECT_EQ(hero.page(), 0); // from the last back to the first

    // The second flag says whether the key is a repeat, and the third says whether the focus is on
    // the watch button. A true result means the banner used the key.
    EXPECT_TRUE(hero.key(Qt::Key_Right, false, true));
    EXPECT_TRUE(hero.key(Qt::Key_Right, false, true));
    EXPECT_EQ(hero.page(), 2);
    EXPECT_FALSE(hero.key(Qt::Key_Right, true, true));  // a repeat
    EXPECT_FALSE(hero.key(Qt::Key_Left, false, false)); // not on the watch button
    hero.setTop(top(2), &app);
    // With two pages, page 2 is clamped to 1.
    EXPECT_EQ(hero.page(), 1);

    hero.setTop(top(1), &app);
    EXPECT_EQ(hero.page(), 0);
    // With one page the banner refuses the arrows, so the focus can move on, and it no longer
    // turns.
    EXPECT_FALSE(hero.key(Qt::Key_Right, false, true)); // one page: the arrows move on
    clock.advance(16000);
    EXPECT_EQ(hero.page(), 0);
}

} // namespace
} // namespace zelto::testing
