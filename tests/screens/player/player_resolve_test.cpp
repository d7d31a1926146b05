// The player on a MAG portal line, over fake engines: every open asks the portal for a fresh
// link, a channel the portal gives no link for shows the error panel, a player closed while
// the link is on its way opens nothing, and the outside player is not blamed for a link that
// never came.
#include "fakes/portal/fake_portal.h"
#include "overlay_fixture.h"

#include <QJsonArray>

using namespace zelto;
using namespace zelto::testing;

namespace {

const QString mac = QStringLiteral("00:1A:79:00:00:07");

class PlayerResolveTest : public OverlayTest
{
protected:
    PlayerResolveTest()
    {
        portal.setChannels(QJsonArray{portalChannel(1), portalChannel(2)});
        magLine = addServiceLine({{"ext", "mag"}, {"portal", portal.portalAddress()}, {"mac", mac}});
        awaitTask(prefs->setInt("sub", magLine));
    }
    ~PlayerResolveTest() override
    {
        EXPECT_TRUE(portal.faults().isEmpty()) << portal.faults().join('\n').toStdString();
    }

    static QJsonObject portalChannel(int id)
    {
        return {{"id", QString::number(id)},
                {"name", QStringLiteral("TR: Kanal %1").arg(id)},
                {"cmd", command(id)},
                {"logo", ""},
                {"tv_genre_id", "10"}};
    }
    static QString command(int id) { return QStringLiteral("ffrt http://portal/ch/%1").arg(id); }
    // The portal's link of a channel for the next create_link.
    QString linkOf(int id) const { return media.url(TestMedia::get().clipName()) + QStringLiteral("?ch=%1").arg(id); }
    void handOutLink(int id) { portal.setLink(command(id), "ffmpeg " + linkOf(id)); }

    // Two portal channels as the live list gives them: stored as "mag://" addresses.
    static PlayerScreen portalChannels()
    {
        PlayerScreen screen;
        screen.title = QStringLiteral("Kanal 1");
        screen.url = QStringLiteral("mag://live/1");
        screen.live = true;
        screen.channels = QList<Item>{Item{Kind::live, 1, QStringLiteral("TR: Kanal 1")},
                                      Item{Kind::live, 2, QStringLiteral("TR: Kanal 2")}};
        screen.urlOf = [](const Item &channel) { return QStringLiteral("mag://live/%1").arg(channel.id); };
        return screen;
    }

    FakePortal portal{mac};
    qint64 magLine = 0;
};

TEST_F(PlayerResolveTest, EveryOpenPlaysAFreshLinkFromThePortal)
{
    handOutLink(1);
    handOutLink(2);
    FakeEngine *engine = openFake(portalChannels());
    EXPECT_EQ(engine->opened, QStringList{linkOf(1)}) << "the first open already asks the portal";
    EXPECT_EQ(portal.count("create_link"), 1);
    engine->startPlaying(1'000, 0);

    screen().click(Qt::Key_Up);
    clock.advance(PlayerScreenState::zapAfterMs);
    ASSERT_TRUE(waitFor([&] { return engine->opened.size() == 2; }));
    EXPECT_EQ(engine->opened.last(), linkOf(2));
    EXPECT_EQ(portal.count("create_link"), 2);
}

TEST_F(PlayerResolveTest, AChannelThePortalGivesNoLinkForShowsTheErrorPanelAndRetryAsksAgain)
{
    attempt.emplace(play(portalChannels()));
    ASSERT_TRUE(waitFor([&] { return shown("playerError"); }));
    FakeEngine *engine = fakeEngine();
    EXPECT_TRUE(engine->opened.isEmpty());
    EXPECT_FALSE(player()->session()->loading());

    // The outside player would get no address either: the notice says the stream did not open.
    installedPlayers = {"C:\\Program Files\\VideoLAN\\VLC\\vlc.exe"};
    click("errorExternal");
    EXPECT_TRUE(waitFor([&] { return shownNotice() == L::t("play_error"); }));
    EXPECT_TRUE(startedPlayers.isEmpty());
    EXPECT_TRUE(player());

    handOutLink(1);
    click("errorRetry");
    ASSERT_TRUE(waitFor([&] { return engine->opened.size() == 1; }));
    EXPECT_EQ(engine->opened.first(), linkOf(1));
    engine->startPlaying(1'000, 0);
    EXPECT_FALSE(shown("playerError"));
}

// Zapping away from a playing channel to one the portal gives no link for: the old channel's
// picture and sound stop, and its position reports do not hide the error panel again.
TEST_F(PlayerResolveTest, AZapToAChannelWithoutALinkStopsTheOldPictureAndKeepsThePanel)
{
    handOutLink(1);
    FakeEngine *engine = openFake(portalChannels());
    engine->startPlaying(1'000, 0);
    screen().click(Qt::Key_Up);
    clock.advance(PlayerScreenState::zapAfterMs);
    ASSERT_TRUE(waitFor([&] { return shown("playerError"); }));
    EXPECT_EQ(player()->zapping()->title(), "Kanal 2");
    EXPECT_FALSE(engine->playing()) << "channel 1 plays on under channel 2's name";
    engine->moveTo(2'000); // what channel 1 last reported
    EXPECT_TRUE(shown("playerError"));
    EXPECT_TRUE(waitForFocus("errorRetry"));

    handOutLink(2);
    screen().click(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return engine->opened.size() == 2; }));
    EXPECT_EQ(engine->opened.last(), linkOf(2));
    engine->startPlaying(1'000, 0);
    EXPECT_FALSE(shown("playerError"));
}

TEST_F(PlayerResolveTest, APlayerClosedWhileTheLinkIsOnItsWayOpensNothing)
{
    handOutLink(1);
    portal.holdLinks(true);
    attempt.emplace(play(portalChannels()));
    ASSERT_TRUE(waitFor([&] { return portal.server().heldCount() == 1; }));
    const QPointer<FakeEngine> engine = fakeEngine();
    player()->leave();
    portal.server().releaseHeld();
    ASSERT_TRUE(transport.waitUntilQuiet());
    ASSERT_TRUE(engine);
    EXPECT_TRUE(engine->opened.isEmpty());
}

} // namespace
