/*
 * Photographs the live screens of an M3U line in four languages, plus the popular-channels banner
 * of a service line. serveLine builds a playlist and an XMLTV guide for nine channels and serves
 * both from a fake playlist server, with each channel's current and next programme placed around
 * the fake clock's time. startOnTheLine starts the app on that line and installs it as the app
 * scope. photograph then saves the tab, its tooltip, the list and a channel's sheet. It pops back
 * to the tab afterwards, so each language starts from the same screen.
 */
#include "fakes/playlists/fake_playlist_server.h"
#include "live_fixture.h"
#include "screens/live/live_list_state.h"
#include "screens/live/live_tab_state.h"
#include "settings/translations.h"
#include "settings/translator.h"
#include "ui/navigator/navigator.h"
#include "ui/root/app_scope.h"

#include <QTest>

namespace zelto::testing {
namespace {

// Formats an epoch time in UTC as an XMLTV timestamp with an explicit zero offset; for example, 0
// ms gives "19700101000000 +0000".
QByteArray xmltvTime(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString("yyyyMMddHHmmss").toLatin1() + " +0000";
}

// The live tab, the live list and a channel's sheet of an M3U line with an XMLTV guide, both
// served on loopback, photographed in the four languages; and the banner of a service line's
// popular channels.
class LiveScreenshots : public LiveScreenTest
{
protected:
    void SetUp() override
    {
        // The fixture's own set-up runs before the translator is installed on the screen's QML
        // engine.
        LiveScreenTest::SetUp();
        I18nTranslator::install(&screen().engine());
    }

    void serveLine()
    {
        // Besides its playlist attributes, each channel has a colour for its generated logo and
        // the titles of its current and following programme.
        struct Channel {
            const char *id;
            const char *name;
            const char *group;
            QColor colour;
            const char *now;
            const char *next;
        };
        const QList<Channel> channels{
            {"trt1", "TR: TRT 1", "Ulusal", QColor(0x1565C0), "Ana Haber Bülteni", "Diriliş"},
            {"showtv", "TR: Show TV", "Ulusal", QColor(0xC62828), "Kuzey Güney", "Show Ana Haber"},
            {"kanald", "Kanal D", "Ulusal", QColor(0x2E7D32), "Arka Sokaklar", "Gelinim Mutfakta"},
            {"atv", "ATV", "Ulusal", QColor(0x6A1B9A), "Kuruluş Osman", "ATV Ana Haber"},
            {"ntv", "NTV", "Haber", QColor(0x00838F), "Gece Gündüz", "Haber Masası"},
            {"haberturk", "Habertürk", "Haber", QColor(0xEF6C00), "Açık ve Net", "Gündem Özel"},
            {"trtspor", "TRT Spor", "Spor", QColor(0x283593), "Süper Lig Özetleri", "Voleybol"},
            {"beinsports", "beIN Sports 1", "Spor", QColor(0x4E342E), "Maç Önü", "Galatasaray – Fenerbahçe"},
            {"cartoon", "Cartoon Network", "Çocuk", QColor(0xAD1457), "Gumball", "Ben 10"}};
        QByteArray playlist = "#EXTM3U\n";
        QByteArray guide = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n";
        const qint64 now = clock.nowMs();
        for (const Channel &channel : channels) {
            // The logo's URL goes into tvg-logo, so every tile shows an image served on loopback.
            const QString logo = picture(QByteArray("/logos/") + channel.id + ".png", channel.colour);
            // Each entry is an EXTINF line with the id, logo and group attributes and the display
            // name after the comma, then the stream URL on a line of its own.
            playlist += QStringLiteral("#EXTINF:-1 tvg-id=\"%1\" tvg-logo=\"%2\" group-title=\"%3\",%4\n")
                            .arg(channel.id, logo, QString::fromUtf8(channel.group), QString::fromUtf8(channel.name))
                            .toUtf8();
            playlist += playlists.urlOf(QByteArray("/live/") + channel.id + ".ts").toString().toUtf8() + "\n";
            guide += QByteArray("<channel id=\"") + channel.id + "\"><display-name>" + channel.name +
                     "</display-name></channel>\n";
            // The current programme began 1,500,000 ms (25 min) ago and ends 2,100,000 ms (35 min)
            // ahead. The next one runs from there to 5,700,000 ms, so it lasts exactly one hour.
            guide += "<programme start=\"" + xmltvTime(now - 1'500'000) + "\" stop=\"" + xmltvTime(now + 2'100'000) +
                     "\" channel=\"" + channel.id + "\"><title>" + channel.now + "</title></programme>\n";
            guide += "<programme start=\"" + xmltvTime(now + 2'100'000) + "\" stop=\"" + xmltvTime(now + 5'700'000) +
                     "\" channel=\"" + channel.id + "\"><title>" + channel.next + "</title></programme>\n";
        }
        guide += "</tv>\n";
        // The served URLs become the line's server and guide in startOnTheLine.
        m3u = playlists.serve("/tv.m3u", playlist).toString();
        epg = playlists.serve("/guide.xml", guide).toString();
    }

    void startOnTheLine()
    {
        serveLine();
        AppState &app = start();
        // The line must have started and built its catalog before the app is installed as the
        // scope the screens read.
        awaitTask(app.startWithLine({{"kind", "m3u"}, {"server", m3u}, {"epg", epg}}));
        ASSERT_TRUE(app.catalog());
        AppScope::install(&app);
    }

    void photograph(const QString &lang)
    {
        // The language is set before any wait, so every text in the pictures is already
        // translated.
        L::setLang(lang);
        LiveTabState *tab = qobject_cast<LiveTabState *>(screen().find("liveTabState"));
        ASSERT_TRUE(StateTest::waitUntil([&] { return tab->loaded() && shown("liveRow0Tile3"); }));
        // The second recent tile and the first favourite come from the two noteLive calls and the
        // toggleFav in the test.
        ASSERT_TRUE(StateTest::waitUntil([&] { return shown("recentTile1") && shown("favouriteTile0"); }));
        saveScreenshot("live_tab_" + lang);
        // The bar's last button, at the window's edge, names what it does.
        focus("liveEditCategories");
        EXPECT_EQ(textOf("liveEditCategoriesTooltip"), L::t("edit_categories"));
        saveScreenshot("live_tab_tooltip_" + lang);

        // A click inside the "all" chip opens the list of every channel.
        QTest::mouseClick(&screen().window(), Qt::LeftButton, {},
                          screen().item("liveChipAll")->mapToScene({10, 10}).toPoint());
        ASSERT_TRUE(StateTest::waitUntil([&] { return textOf("channelRowNow0").contains("Ana Haber"); }));
        // A current title in the sixth row means the guide has reached rows beyond the first.
        ASSERT_TRUE(StateTest::waitUntil([&] { return textOf("channelRowNow5") != ""; }));
        focus("channelRow1");
        saveScreenshot("live_list_" + lang);
        // The sheet of a channel, its star naming what it does.
        screen().click(Qt::Key_Menu);
        ASSERT_TRUE(StateTest::waitUntil([&] { return shown("sheetNext"); }));
        focus("sheetStar");
        EXPECT_EQ(textOf("sheetStarTooltip"), L::t("my_list"));
        // The sheet's parent fades in; waiting for full opacity keeps the picture from catching it
        // half drawn.
        const QQuickItem *overlay = screen().item("sheet")->parentItem();
        ASSERT_TRUE(StateTest::waitUntil([&] { return overlay->opacity() == 1; }));
        saveScreenshot("channel_sheet_" + lang);
        // The sheet and then the list are popped, so the next language's pass finds the tab again.
        Navigator::of(screen().item("channelSheet"))->pop();
        ASSERT_TRUE(StateTest::waitUntil([&] { return !screen().find("channelSheet"); }));
        Navigator::of(screen().item("liveListScreen"))->pop();
        ASSERT_TRUE(StateTest::waitUntil([&] { return !screen().find("liveListScreen"); }));
    }

    FakePlaylistServer playlists;
    QString m3u;
    QString epg;
};

TEST_F(LiveScreenshots, TheTabAndTheListOfAnM3uLineInEveryLanguage)
{
    startOnTheLine();
    showTab();
    LiveTabState *tab = qobject_cast<LiveTabState *>(screen().find("liveTabState"));
    ASSERT_TRUE(StateTest::waitUntil([&] { return tab->loaded() && shown("liveRow0Tile1"); }));
    // Two recents and one favourite are recorded once, before the loop; every language shows the
    // same rows.
    const QList<Item> all = awaitTask(state->catalog()->allLive());
    state->noteLive(all.at(4));
    state->noteLive(all.at(1));
    state->toggleFav(all.at(6));
    for (const char *lang : {"tr", "en", "de", "da"})
        photograph(lang);
}

TEST_F(LiveScreenshots, TheBannerOfAServiceLinesPopularChannels)
{
    const QList<qint64> ids =
        addCategory("1", "Ulusal", {"TR: Show TV", "Kanal D", "ATV"}, picture("/logos/show.png", QColor(0xC62828)));
    setGuide(ids[0], {programme("Kuzey Güney", -1500, 2100), programme("Show Ana Haber", 2100, 5700)});
    // Two popular channels, each with a preview shot, give the banner two pages; page 0 shows Show
    // TV, whose guide was set above.
    featureTop({QJsonArray{"show tv"}, QJsonArray{"atv"}}, {{"show tv", picture("/shots/show.png", QColor(0xC62828))},
                                                            {"atv", picture("/shots/atv.png", QColor(0x6A1B9A))}});
    openTab();
    ASSERT_TRUE(StateTest::waitUntil([&] { return textOf("liveHeroNow0") == "Kuzey Güney"; }));
    focus("liveHeroWatch0");
    saveScreenshot("live_tab_banner_en");
}

} // namespace
} // namespace zelto::testing
