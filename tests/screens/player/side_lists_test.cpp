// The channel and category side lists over fake engines and a panel line: where the list
// opens and what has the focus, tuning from it, a category replacing the list, the keys and
// a long list that builds only the rows it shows; photographed in every language.
#include "fakes/panel/fake_panel.h"
#include "overlay_fixture.h"
#include "settings/translator.h"

#include <QJsonArray>
#include <QQuickItem>

using namespace zelto;
using namespace zelto::testing;

namespace {

class SideListTest : public OverlayTest
{
protected:
    SideListTest()
    {
        // Adds a service line pointing at the fake panel with its credentials and makes it the
        // line the preferences name under "sub".
        panelLine = addServiceLine(
            {{"xtream", QJsonObject{{"server", panel.address()}, {"username", "u"}, {"password", "p"}}}});
        awaitTask(prefs->setInt("sub", panelLine));
        // Three categories, of which category 30 has no streams; two streams each fall into
        // categories 10 and 20.
        panel.setRows("get_live_categories",
                      QJsonArray{category("10", "Haber"), category("20", "Spor"), category("30", "Boş")});
        panel.setRows("get_live_streams", QJsonArray{stream(1, "TR: Kanal 1", "10"), stream(2, "TR: Kanal 2", "10"),
                                                     stream(40, "Spor 1", "20"), stream(41, "Spor 2", "20")});
    }

    static QJsonObject category(const char *id, const char *name)
    {
        return {{"category_id", id}, {"category_name", QString::fromUtf8(name)}};
    }
    static QJsonObject stream(int id, const char *name, const char *categoryId)
    {
        return {{"stream_id", id}, {"name", name}, {"category_id", categoryId}, {"stream_icon", ""}};
    }
    // count channels, named "TR: Kanal <n>", playing the one at index.
    PlayerScreen manyChannels(int count, int index) const
    {
        PlayerScreen screen = channelList();
        QList<Item> channels;
        channels.reserve(count);
        for (int i = 0; i < count; ++i)
            channels.append(Item{Kind::live, i + 1, QStringLiteral("TR: Kanal %1").arg(i + 1)});
        screen.channels = channels;
        screen.index = index;
        const QString clip = media.url(TestMedia::get().clipName());
        screen.urlOf = [clip](const Item &) { return clip; };
        return screen;
    }
    // The engine plays live with no duration; Left then opens the channel list, and the test fails
    // here if it never shows.
    FakeEngine *openList(PlayerScreen request)
    {
        FakeEngine *engine = openFake(std::move(request));
        engine->startPlaying(1'000, 0);
        screen().click(Qt::Key_Left);
        EXPECT_TRUE(waitFor([this] { return shown("channelList"); }));
        return engine;
    }
    bool property(const QString &name, const char *role) { return screen().item(name)->property(role).toBool(); }
    QString text(const QString &name) { return screen().item(name)->property("text").toString(); }
    double scrolledTo(const QString &list) { return screen().item(list)->property("contentY").toDouble(); }
    // Counts the delegate rows the list has actually created whose object name starts with prefix,
    // so lazily built rows can be measured; the cast is needed only because screen() is not const.
    int rowsBuilt(const QString &prefix) const
    {
        QQuickItem *list = const_cast<SideListTest *>(this)->screen().item("channelRows");
        int built = 0;
        for (const QQuickItem *row : list->property("contentItem").value<QQuickItem *>()->childItems())
            built += row->objectName().startsWith(prefix) ? 1 : 0;
        return built;
    }

    FakePanel panel{"u", "p"};
    qint64 panelLine = 0;
};

TEST_F(SideListTest, OpensAtTheTopOrWithThePlayingChannelInTheFourthRowFocused)
{
    // Channel 0 is playing, so the list opens unscrolled with the first row focused.
    openList(manyChannels(200, 0));
    EXPECT_TRUE(waitForFocus("channel0"));
    EXPECT_TRUE(property("channel0", "playing"));
    EXPECT_EQ(scrolledTo("channelRows"), 0);
    EXPECT_EQ(text("channelCount"), "200");
    // Right closes the list and hands the focus back to the player.
    screen().click(Qt::Key_Right);
    EXPECT_FALSE(player()->zapping()->channelListOpen());
    EXPECT_EQ(screen().focusedName(), "player");
    player()->leave();
    ASSERT_TRUE(advanceUntil([&] { return attempt->finished(); }));

    // With channel 49 playing, the list scrolls 46 rows of 64 down, leaving rows 46 to 48 above so
    // channel49 sits fourth.
    openFake(manyChannels(200, 49), true)->startPlaying(1'000, 0);
    screen().click(Qt::Key_Left);
    EXPECT_TRUE(waitForFocus("channel49"));
    EXPECT_EQ(scrolledTo("channelRows"), 46 * 64);
    screen().click(Qt::Key_Down);
    EXPECT_EQ(screen().focusedName(), "channel50");
    EXPECT_FALSE(property("channel50", "playing"));
}

TEST_F(SideListTest, AListOfTwentyThousandChannelsBuildsOnlyTheRowsItShows)
{
    // Opening at channel 15 000 and stepping down thirty rows must keep fewer than forty rows
    // built, so rows scrolled past are not kept.
    openList(manyChannels(20'000, 15'000));
    EXPECT_TRUE(waitForFocus("channel15000"));
    EXPECT_LT(rowsBuilt("channel"), 40);
    for (int step = 0; step < 30; ++step)
        screen().click(Qt::Key_Down);
    EXPECT_EQ(screen().focusedName(), "channel15030");
    EXPECT_LT(rowsBuilt("channel"), 40);
}

TEST_F(SideListTest, APickTunesThroughThePlayerAndThePlayingChannelOnlyCloses)
{
    FakeEngine *engine = openList(channelList());
    // Picking index 2 shows channel number 3 at once, but the engine opens the new channel only
    // after the zap delay.
    click("channel2");
    EXPECT_FALSE(player()->zapping()->channelListOpen());
    EXPECT_EQ(player()->zapping()->channelNumber(), 3);
    clock.advance(PlayerScreenState::zapAfterMs);
    ASSERT_TRUE(waitFor([&] { return engine->opened.size() == 2; }));

    screen().click(Qt::Key_Left);
    ASSERT_TRUE(waitForFocus("channel2"));
    // Choosing the channel already playing only closes the list: after the zap delay the engine
    // has still opened two sources.
    screen().click(Qt::Key_Return); // the playing channel
    EXPECT_FALSE(player()->zapping()->channelListOpen());
    clock.advance(PlayerScreenState::zapAfterMs);
    EXPECT_EQ(engine->opened.size(), 2);

    screen().click(Qt::Key_Left);
    ASSERT_TRUE(waitFor([&] { return shown("channelList"); }));
    // A click on the dimmed area, near its right edge, closes the list as well.
    QTest::mouseClick(&screen().window(), Qt::LeftButton, Qt::NoModifier, pointIn("sideListDim", 0.9));
    EXPECT_FALSE(player()->zapping()->channelListOpen());
}

TEST_F(SideListTest, ACategoryReplacesTheListAndOneWithoutChannelsChangesNothing)
{
    openList(channelList());
    // Left from the channel list opens the category list, with all channels first, then the
    // panel's categories in their order.
    screen().click(Qt::Key_Left);
    ASSERT_TRUE(waitFor([&] { return shown("categoryList"); }));
    ASSERT_TRUE(waitFor([&] { return screen().item("category3"); }));
    EXPECT_EQ(screen().item("category0")->property("title").toString(), "ALL CHANNELS");
    EXPECT_EQ(screen().item("category2")->property("title").toString(), "Spor");
    EXPECT_EQ(screen().focusedName(), "category0");

    // The empty category fetches the streams once, then the category list stays open with no busy
    // mark, leaving the channels as they were.
    click("category3"); // no channels
    ASSERT_TRUE(waitFor([&] {
        return panel.count("get_live_streams") == 1 && !screen().find("categoryModel")->property("busy").toBool();
    }));
    EXPECT_TRUE(player()->zapping()->categoryListOpen());
    EXPECT_FALSE(shown("categoryBusy"));

    // The Spor category's list holds its two channels; the playing channel is outside it, so the
    // zapping index becomes -1.
    click("category2");
    ASSERT_TRUE(waitFor([&] { return shown("channelList"); }));
    EXPECT_EQ(text("channelCount"), "2");
    EXPECT_EQ(screen().item("channelListCategories")->property("label").toString(), "Spor");
    EXPECT_TRUE(waitForFocus("channel0"));
    EXPECT_FALSE(property("channel0", "playing")); // the playing channel is not in it
    EXPECT_EQ(player()->zapping()->channelIndex(), -1);

    // Back on the categories, the chosen one is marked and focused.
    screen().click(Qt::Key_Left);
    ASSERT_TRUE(waitFor([&] { return screen().item("category2"); }));
    EXPECT_TRUE(property("category2", "marked"));
    EXPECT_TRUE(waitForFocus("category2"));
    // All channels again hold the playing channel, so its row is marked playing and the index is
    // restored.
    click("category0");
    ASSERT_TRUE(waitFor([&] { return shown("channelList"); }));
    EXPECT_EQ(text("channelCount"), "4");
    ASSERT_TRUE(waitForFocus("channel0"));
    EXPECT_TRUE(property("channel0", "playing")); // channel 1 is among all channels

    screen().click(Qt::Key_Left);
    ASSERT_TRUE(waitFor([&] { return screen().item("category0") && property("category0", "marked"); }));
    // Right from the category list returns to the channel list, not to the player.
    screen().click(Qt::Key_Right);
    EXPECT_TRUE(player()->zapping()->channelListOpen());
    screen().click(Qt::Key_Left);
    ASSERT_TRUE(waitFor([&] { return shown("categoryList"); }));
    // Left from the category list leaves the player for home, ending the attempt.
    screen().click(Qt::Key_Left); // home
    EXPECT_TRUE(advanceUntil([&] { return attempt->finished(); }));
}

TEST_F(SideListTest, WithoutVisibleCategoriesOnlyAllChannelsShowsMarked)
{
    // With no categories from the panel only the all-channels row exists, and it is marked.
    panel.setRows("get_live_categories", QJsonArray{});
    openList(channelList());
    screen().click(Qt::Key_Left);
    ASSERT_TRUE(waitFor(
        [&] { return shown("categoryList") && !screen().find("categoryModel")->property("loading").toBool(); }));
    EXPECT_TRUE(property("category0", "marked"));
    EXPECT_EQ(screen().item("category1"), nullptr);
}

class SideListLanguagesTest : public SideListTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(SideListLanguagesTest, PhotographedWithBothLists)
{
    const QString language = QString::fromLatin1(GetParam());
    // The translator is installed before the language is set so the QML picks up the translated
    // texts.
    I18nTranslator::install(&screen().engine());
    L::setLang(language);
    openList(manyChannels(60, 5));
    ASSERT_TRUE(waitForFocus("channel5"));
    // Moving the focus lets the controls fade out, so the screenshot shows only the list.
    screen().click(Qt::Key_Down);
    QQuickItem *controls = screen().item("controlsTopBar")->parentItem();
    ASSERT_TRUE(waitFor([&] { return controls->opacity() == 0.0; })); // faded out
    saveScreenshot("channel_list_" + language);
    screen().click(Qt::Key_Left);
    ASSERT_TRUE(waitFor([&] { return screen().item("category3"); }));
    saveScreenshot("category_list_" + language);
}

// Each language becomes its own test named by its code.
INSTANTIATE_TEST_SUITE_P(Languages, SideListLanguagesTest, ::testing::Values("tr", "en", "de", "da"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

} // namespace
