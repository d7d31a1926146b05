#include "browse_fixture.h"
#include "screens/banner_out_of_sight.h"
#include "screens/browse/hero_state.h"
#include "settings/settings.h"
#include "ui/navigator/navigator.h"
#include "ui/tv/tv_focus.h"
#include "ui/tv/tv_scroll.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace zelto;
using namespace zelto::testing;

namespace {

class HeroTest : public BrowseScreenTest
{
protected:
    explicit HeroTest(bool tv = false) : BrowseScreenTest(tv) {}

    HeroState *hero() const
    {
        QObject *banner = screen().find("browseHero");
        return banner ? banner->property("hero").value<HeroState *>() : nullptr;
    }
    // Three featured movies from the service, each with a preview clip.
    void featureThree()
    {
        QJsonArray hero;
        for (int id = 1; id <= 3; ++id) {
            hero.append(QJsonObject{{"k", "movie"}, {"id", id}, {"n", "Feature " + QString::number(id)}, {"r", "8"}});
            service.setClip("m", id, "ready", "https://clips.example/" + QString::number(id) + ".mp4");
        }
        feature(hero);
        addCategory(Kind::movie, "1", "Action", {movie("Local", "9", poster())});
    }
    QString poster() { return picture("/poster.png", QColor("#8E2DE2")); }
    bool onPage(int page)
    {
        return advanceUntil([&] { return hero() && hero()->page() == page; });
    }
};

TEST_F(HeroTest, theBannerTurnsEveryNineSecondsWhileSeenAndStopsWhileTheFocusIsInside)
{
    addCategory(Kind::movie, "1", "Action",
                {movie("Five", "5", poster()), movie("Nine", "9", poster()), movie("Seven", "7,5", poster()),
                 movie("Dark", "9.5")});
    openTab(1);
    ASSERT_TRUE(advanceUntil([this] { return hero() && hero()->count() == 2; }));
    // The tab's own picks: the well rated ones with a picture, best first.
    EXPECT_EQ(hero()->count(), 2);
    EXPECT_EQ(textOf("heroTitle0"), "NINE");
    EXPECT_EQ(textOf("heroKind1"), "MOVIE  ★ 7,5");
    ASSERT_TRUE(onPage(1));
    ASSERT_TRUE(onPage(0));

    focus("heroDetails0");
    ASSERT_TRUE(hero()->interacting());
    // Right on "details" without a clip steps on; left on "watch" steps back.
    screen().click(Qt::Key_Right);
    EXPECT_EQ(hero()->page(), 1);
    EXPECT_TRUE(screen().waitForFocus("heroWatch1"));
    screen().click(Qt::Key_Left);
    EXPECT_EQ(hero()->page(), 0);
    EXPECT_TRUE(screen().waitForFocus("heroWatch0"));
    // At the first page, left on "watch" is left to the focus kit.
    EXPECT_FALSE(hero()->key(Qt::Key_Left, false, "watch"));
    // While the focus is inside, the banner stays put.
    clock.advance(HeroState::turnEveryMs * 2);
    EXPECT_EQ(hero()->page(), 0);
}

TEST_F(HeroTest, exactlyThreeFeaturedTitlesFillTheBannerAndTheCurrentPagesClipPlaysWhileSeen)
{
    featureThree();
    openTab();
    ASSERT_TRUE(advanceUntil([this] { return hero() && hero()->count() == 3; }));
    EXPECT_EQ(textOf("heroTitle0"), "FEATURE 1");
    ASSERT_TRUE(advanceUntil([this] { return preview() && preview()->playing; }));
    EXPECT_EQ(preview()->played.last(), "https://clips.example/1.mp4");
    EXPECT_FALSE(preview()->sound);
    EXPECT_FALSE(shown("heroSound"));
    preview()->drawPicture();
    EXPECT_TRUE(hero()->clipShown());
    EXPECT_TRUE(shown("heroSound"));
    clickOn("heroSound");
    EXPECT_TRUE(preview()->sound);
    focus("browseSearch");

    // A page over the tab stops the clip within a tick; back, it plays again.
    auto *navigator = Navigator::of(screen().root());
    auto *component = new QQmlComponent(&screen().engine(), screen().root());
    component->setData("import QtQuick\nItem { objectName: \"coverPage\" }",
                       QUrl("qrc:/qt/qml/ZeltoTV/tests/Cover.qml"));
    RunningTask<QVariant> cover(navigator->open(QVariant::fromValue(component), {}));
    ASSERT_TRUE(advanceUntil([this] { return !preview()->playing; }));
    EXPECT_FALSE(hero()->clipShown());
    navigator->pop();
    ASSERT_TRUE(advanceUntil([this] { return preview()->playing; }));

    // The next page replaces the clip at once.
    const int played = int(preview()->played.size());
    clock.advance(HeroState::turnEveryMs);
    ASSERT_TRUE(advanceUntil([&] { return preview()->played.size() > played; }));
    EXPECT_EQ(preview()->played.last(), "https://clips.example/2.mp4");
    EXPECT_EQ(hero()->page(), 1);

    // Previews turned off stop the clip within a tick.
    awaitTask(Settings::setPreviews(false));
    ASSERT_TRUE(advanceUntil([this] { return !preview()->playing; }));
    EXPECT_EQ(hero()->clipIndex(), -1);
}

// The picture zooms only while it shows and the banner is in view: a page whose picture has not
// come (on a machine that is offline it never does) stands still, and so does a hidden banner.
TEST_F(HeroTest, thePictureZoomsOnlyWhileItShowsAndTheBannerIsInView)
{
    QImage image(320, 480, QImage::Format_RGB32);
    image.fill(QColor("#8E2DE2"));
    ScriptedReply late = ScriptedReply::text({}, 200, "image/png");
    QBuffer body(&late.body);
    body.open(QIODevice::WriteOnly);
    image.save(&body, "PNG");
    // Held until let go, then answered at once: asked for by the banner's page and by the row's
    // poster, and by posters made again while the row settles, as often as that happens.
    const auto letGo = std::make_shared<bool>(false);
    panel.server().route("GET", "/late.png", [late, letGo](const RecordedRequest &) {
        ScriptedReply reply = late;
        reply.holdAfter = *letGo ? -1 : 0;
        return reply;
    });
    addCategory(Kind::movie, "1", "Action",
                {movie("Nine", "9", panel.address() + "/late.png"), movie("Seven", "7", poster())});
    openTab(1);
    ASSERT_TRUE(advanceUntil([this] { return hero() && hero()->count() == 2 && panel.server().heldCount() > 0; }));
    QObject *zoom = screen().find("heroZoom0");
    ASSERT_TRUE(zoom);
    screen().waitForFrame();
    EXPECT_FALSE(zoom->property("running").toBool());

    *letGo = true;
    panel.server().releaseHeld();
    ASSERT_TRUE(waitFor([&] { return zoom->property("running").toBool(); }));
    screen().item("browseTab")->setVisible(false);
    EXPECT_TRUE(waitFor([&] { return zoom->property("paused").toBool(); }));
    screen().item("browseTab")->setVisible(true);
    EXPECT_TRUE(waitFor([&] { return !zoom->property("paused").toBool(); }));
}

// A banner scrolled out of view or covered by a page draws nothing: its picture's zoom pauses,
// it does not turn and its clip stops; back in view, all of them go on.
TEST_F(HeroTest, aBannerOutOfViewOrCoveredNeitherZoomsNorTurnsNorPlays)
{
    QJsonArray featured;
    for (int id = 1; id <= 3; ++id) {
        featured.append(
            QJsonObject{{"k", "movie"}, {"id", id}, {"n", "Feature " + QString::number(id)}, {"i", poster()}});
        service.setClip("m", id, "ready", "https://clips.example/" + QString::number(id) + ".mp4");
    }
    feature(featured);
    for (int category = 1; category <= 8; ++category)
        addCategory(Kind::movie, QString::number(category), "Movies " + QString::number(category),
                    {movie("Film " + QString::number(category), "9", poster())});
    openTab();
    ASSERT_TRUE(advanceUntil([this] { return hero() && hero()->count() == 3; }));
    ASSERT_TRUE(advanceUntil([this] { return preview() && preview()->playing; }));
    QObject *zoom = screen().find("heroZoom0");
    ASSERT_TRUE(zoom);
    ASSERT_TRUE(waitFor([&] { return zoom->property("running").toBool() && !zoom->property("paused").toBool(); }));

    QQuickItem *list = screen().item("browseList");
    QQuickItem *banner = screen().item("browseHero");
    BannerOutOfSight outOfSight(screen().engine(), list, banner);
    for (const auto &way : outOfSight.ways()) {
        way.leave();
        // A page over the banner is seen by the next tick.
        EXPECT_TRUE(advanceUntil([&] { return zoom->property("paused").toBool() && !preview()->playing; })) << way.name;
        const int page = hero()->page();
        clock.advance(HeroState::turnEveryMs * 2);
        QCoreApplication::processEvents();
        EXPECT_EQ(hero()->page(), page) << way.name;
        way.back();
        EXPECT_TRUE(advanceUntil([&] { return !zoom->property("paused").toBool() && preview()->playing; })) << way.name;
    }
}

// Entering the banner by keys on a later page shows that page whole: the pager moves by pages,
// never to a place between two.
TEST_F(HeroTest, theKeysEnterTheBannerOnItsCurrentPageShownWhole)
{
    addCategory(Kind::movie, "1", "Action", {movie("Nine", "9", poster()), movie("Seven", "7", poster())});
    openTab(1);
    ASSERT_TRUE(advanceUntil([this] { return hero() && hero()->count() == 2 && shown("categoryChip0"); }));
    // Where a page's title lies in the banner while the page fills it.
    const auto titleAt = [this](int page) {
        return TvFocus::sceneRect(screen().item("heroTitle" + QString::number(page))).x() -
               TvFocus::sceneRect(screen().item("browseHero")).x();
    };
    const qreal whole = titleAt(0);
    focus("categoryChip0");
    clock.advance(HeroState::turnEveryMs);
    ASSERT_TRUE(onPage(1));
    ASSERT_TRUE(waitFor([&] { return titleAt(1) == whole; }));
    screen().click(Qt::Key_Up);
    ASSERT_EQ(screen().focusedName(), "heroWatch1");
    ASSERT_TRUE(waitFor([this] { return !TvScroll::scrollingAround(screen().item("heroWatch1")); }));
    EXPECT_EQ(titleAt(1), whole);
}

// A step by keys is the focus kit's own scroll of the pager, so the kit, and the check of where
// the keys are, wait until the page is in place.
TEST_F(HeroTest, aStepByKeysIsAScrollTheFocusKitWaitsFor)
{
    addCategory(Kind::movie, "1", "Action", {movie("Nine", "9", poster()), movie("Seven", "7", poster())});
    openTab(1);
    ASSERT_TRUE(advanceUntil([this] { return hero() && hero()->count() == 2 && shown("heroDetails0"); }));
    focus("heroDetails0");
    QQuickItem *pager = hero()->pager();
    ASSERT_TRUE(waitFor([&] { return !TvScroll::scrollingAround(screen().focused()); }));
    const qreal secondPage = pager->width();
    int unseenMoves = 0;
    const QMetaObject::Connection frames = QObject::connect(&screen().window(), &QQuickWindow::afterAnimating, [&] {
        const qreal at = pager->property("contentX").toReal();
        if (at > 0 && at < secondPage && !TvScroll::scrollingAround(screen().focused()))
            ++unseenMoves;
    });
    screen().click(Qt::Key_Right);
    EXPECT_TRUE(waitFor([&] { return screen().focusedName() == "heroWatch1"; }));
    EXPECT_TRUE(waitFor([&] { return pager->property("contentX").toReal() == secondPage; }));
    QObject::disconnect(frames);
    EXPECT_EQ(unseenMoves, 0) << "frames in which the pager was between its pages while the focus kit saw no scroll";
}

TEST_F(HeroTest, aBannerThatIsNotShownPlaysNoClip)
{
    featureThree();
    openTab();
    ASSERT_TRUE(advanceUntil([this] { return hero() && hero()->count() == 3; }));
    ASSERT_TRUE(advanceUntil([this] { return preview() && preview()->playing; }));
    screen().item("browseTab")->setVisible(false);
    ASSERT_TRUE(advanceUntil([this] { return !preview()->playing; }));
    // Hidden, it neither turns nor starts a clip.
    const int played = int(preview()->played.size());
    clock.advance(HeroState::turnEveryMs * 2);
    EXPECT_EQ(hero()->page(), 0);
    EXPECT_EQ(preview()->played.size(), played);
}

TEST_F(HeroTest, aBannerOfOnePageNeverTurnsAndLeavesTheArrowsToTheFocus)
{
    addCategory(Kind::movie, "1", "Action", {movie("Only", "9", poster()), movie("Dark", "8")});
    openTab(1);
    ASSERT_TRUE(advanceUntil([this] { return hero() && hero()->count() == 1; }));
    focus("heroDetails0");
    screen().click(Qt::Key_Right);
    EXPECT_EQ(hero()->page(), 0);
    focus("heroWatch0");
    screen().click(Qt::Key_Left);
    EXPECT_EQ(hero()->page(), 0);
    // The keys are left to the focus kit.
    EXPECT_FALSE(hero()->key(Qt::Key_Right, false, "details"));
    EXPECT_FALSE(hero()->key(Qt::Key_Left, false, "watch"));
    focus("browseSearch");
    clock.advance(HeroState::turnEveryMs * 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(hero()->page(), 0);
}

class HeroTvTest : public HeroTest
{
protected:
    HeroTvTest() : HeroTest(true) {}
};

TEST_F(HeroTvTest, aRebuiltBannerTakesTheFocusOnlyWhenNothingBelowItHasIt)
{
    addCategory(Kind::movie, "1", "Action", {movie("Local", "9", poster()), movie("Other", "8", poster())});
    openTab();
    ASSERT_TRUE(advanceUntil([this] { return hero() && textOf("heroTitle0") == "LOCAL"; }));
    EXPECT_TRUE(screen().waitForFocus("heroWatch0"));

    // The viewer is on the banner when the service's featured titles replace it: the new
    // banner has the focus.
    QJsonArray three;
    for (int id = 1; id <= 3; ++id)
        three.append(QJsonObject{{"k", "movie"}, {"id", id}, {"n", "Feature " + QString::number(id)}, {"r", "8"}});
    feature(three);
    awaitTask(state->loadExtra());
    ASSERT_TRUE(advanceUntil([this] { return textOf("heroTitle0") == "FEATURE 1"; }));
    EXPECT_TRUE(screen().waitForFocus("heroWatch0"));

    // Down in the rows, the viewer stays there when the banner is built again.
    ASSERT_TRUE(advanceUntil([this] { return shown("rowCard0_1"); }));
    focus("rowCard0_1");
    feature({});
    awaitTask(state->loadExtra());
    ASSERT_TRUE(advanceUntil([this] { return textOf("heroTitle0") == "LOCAL"; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(screen().focusedName(), "rowCard0_1");
}

// The service's featured titles are known before home first shows, so that its banner is
// made before the screen is in place: the banner takes the focus once it shows.
TEST_F(HeroTvTest, aBannerMadeBeforeItsScreenShowsTakesTheFocusWhenItShows)
{
    addCategory(Kind::movie, "1", "Action", {movie("Local", "9", poster())});
    QJsonArray three;
    for (int id = 1; id <= 3; ++id)
        three.append(QJsonObject{{"k", "movie"}, {"id", id}, {"n", "Feature " + QString::number(id)}, {"r", "8"}});
    feature(three);
    openTab();
    ASSERT_TRUE(advanceUntil([this] { return textOf("heroTitle0") == "FEATURE 1" && shown("heroWatch0"); }));
    EXPECT_TRUE(screen().waitForFocus("heroWatch0")) << screen().focusedName().toStdString();
}

} // namespace
