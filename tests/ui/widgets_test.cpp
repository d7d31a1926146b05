/*
 * Loads QML scenes into a ScreenHarness and checks the app's shared components. It covers what
 * poster cards show, focus and activation by remote keys, brand fonts, tooltips, drop-down text,
 * button width, pausing animations outside the view and the app root. Each test declares its scene
 * as a raw QML string, loads it, then finds items by objectName through the harness or through
 * within(). Tests that move focus with keys pass true as the harness's second argument. Models
 * handed to a scene are created before the harness so that they outlive it.
 */
#include "common/event_bound.h"
#include "common/wait_for.h"
#include "screen_harness.h"
#include "state/item_list_model.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <utility>

using zelto::Item;
using zelto::ItemListModel;
using zelto::testing::eventBoundMs;
using zelto::testing::ScreenHarness;
using zelto::testing::waitFor;

namespace {

// Builds one model row from an item with the given name and rating, then sets the row's progress
// and badge; omitted arguments stay empty.
ItemListModel::Row poster(const QString &name, const QString &rating = {}, std::optional<double> progress = {},
                          const QString &badge = {})
{
    Item item;
    item.name = name;
    item.rating = rating;
    ItemListModel::Row row{item};
    row.progress = progress;
    row.badge = badge;
    return row;
}

// One poster per case, side by side, from the model's roles.
const QByteArray posters = R"qml(
import QtQuick
import ZeltoTV

TvCanvas {
    id: root

    required property ItemListModel posters
    property int taps: 0

    // Room around them for a focused poster's growth and glow.
    Row {
        x: 40
        y: 40
        spacing: 20

        Repeater {
            model: root.posters

            PosterCard {
                required property int index

                objectName: ["plain", "rated", "badged", "empty"][index]
                width: 128
                onTap: root.taps++
            }
        }
    }
}
)qml";

// The model behind the posters above.
std::unique_ptr<ItemListModel> posterRows()
{
    // Four rows in the same order as the objectNames in posters: a tagged name with a year, a
    // rated and half-watched item, a badged item and a name made of markup.
    auto model = std::make_unique<ItemListModel>();
    model->setRows({poster("[TR] Şahin (2019)"), poster("Dune (2021)", "8.1", 0.5),
                    poster("Dark (2017)", {}, {}, "S1 E3"), poster("<b>x</b>")});
    return model;
}

// findChildren searches all descendants, so a part nested deep inside a card is found; the first
// match is returned, or null when none matches.
QObject *within(const QQuickItem *card, const char *name)
{
    for (QQuickItem *child : card->findChildren<QQuickItem *>()) {
        if (child->objectName() == QLatin1String(name))
            return child;
    }
    return nullptr;
}

// The first row's name "[TR] Şahin (2019)" shows as the title "Şahin", with "2019" below it and
// "Ş" as the monogram.
TEST(PosterCard, showsWhatTheItemHas)
{
    const auto model = posterRows(); // outlives the screen
    ScreenHarness screen;
    screen.loadQml(posters, {{"posters", QVariant::fromValue(model.get())}});
    const QQuickItem *plain = screen.item("plain");
    const QQuickItem *rated = screen.item("rated");
    const QQuickItem *badged = screen.item("badged");
    const QQuickItem *empty = screen.item("empty");
    ASSERT_TRUE(plain && rated && badged && empty);

    EXPECT_EQ(within(plain, "posterMonogram")->property("text").toString(), "Ş");
    EXPECT_EQ(within(plain, "posterTitle")->property("text").toString(), "Şahin");
    EXPECT_EQ(within(plain, "posterBelow")->property("text").toString(), "2019");
    EXPECT_FALSE(within(plain, "posterRating")->property("visible").toBool());
    EXPECT_FALSE(within(plain, "posterProgress")->property("visible").toBool());
    // The card is more than 1.5 widths tall because the title sits below a 2:3 poster.
    EXPECT_GT(plain->height(), plain->width() * 1.5); // the title below the 2 : 3 poster

    EXPECT_TRUE(within(rated, "posterRating")->property("visible").toBool());
    EXPECT_TRUE(within(rated, "posterProgress")->property("visible").toBool());
    const auto *fill = qobject_cast<QQuickItem *>(within(rated, "posterProgressFill"));
    // The fill is (128 card width minus 12) × 0.5 progress = 58 pixels.
    EXPECT_DOUBLE_EQ(fill->width(), (128 - 12) * 0.5);

    EXPECT_EQ(within(badged, "posterBelow")->property("text").toString(), "S1 E3");

    // textFormat 0 is Text.PlainText, so "<b>x</b>" is shown as typed and its monogram is "<".
    EXPECT_EQ(within(empty, "posterTitle")->property("textFormat").toInt(), 0); // plain text
    EXPECT_EQ(within(empty, "posterMonogram")->property("text").toString(), "<");
}

TEST(PosterCard, isOneFocusableControlThatTaps)
{
    const auto model = posterRows();
    ScreenHarness screen({1280, 720}, true);
    QQuickItem *root = screen.loadQml(posters, {{"posters", QVariant::fromValue(model.get())}});
    // The first Right moves focus into the row, landing on the first card.
    screen.click(Qt::Key_Right);
    EXPECT_EQ(screen.focusedName(), "plain");
    screen.click(Qt::Key_Right);
    screen.click(Qt::Key_Right);
    EXPECT_EQ(screen.focusedName(), "badged");
    screen.click(Qt::Key_Select);
    // x = 40 (row) + 2 × (128 width + 20 spacing) + 64 (half a card) lands on the third card,
    // giving it a second tap after Select.
    QTest::mouseClick(&screen.window(), Qt::LeftButton, {}, QPoint(40 + 148 * 2 + 64, 40 + 90));
    EXPECT_EQ(root->property("taps").toInt(), 2);
}

const QByteArray titles = R"qml(
import QtQuick
import ZeltoTV

TvCanvas {
    property int mores: 0
    property int retries: 0
    Column {
        width: 600
        SectionTitle { objectName: "bare"; width: 600; title: "Films" }
        SectionTitle { objectName: "withMore"; width: 600; title: "Series"; hasMore: true; moreLabel: "All"; onMore: mores++ }
        BrandMark { objectName: "markOnly"; size: 30; tagline: true }
        BrandMark { objectName: "markWords"; size: 64; wordmark: true; tagline: true }
        ErrorRetry { objectName: "error"; width: 600; height: 300; message: "<img src='http://x/y.png'>"; label: "retry"; onRetry: retries++ }
    }
}
)qml";

TEST(SharedViews, sectionTitleBrandMarkAndErrorRetry)
{
    ScreenHarness screen({1280, 720}, true);
    QQuickItem *root = screen.loadQml(titles);
    // On a television the retry button is the first focus; the message stays text.
    EXPECT_TRUE(screen.waitForFocus("errorRetry"));
    // textFormat 0 means the img markup in the message is drawn as text and never loaded.
    EXPECT_EQ(within(screen.item("error"), "errorMessage")->property("textFormat").toInt(), 0);
    screen.click(Qt::Key_Return);
    EXPECT_EQ(root->property("retries").toInt(), 1);

    EXPECT_FALSE(within(screen.item("bare"), "sectionMore")->property("visible").toBool());
    auto *more = qobject_cast<QQuickItem *>(within(screen.item("withMore"), "sectionMore"));
    EXPECT_TRUE(more->isVisible());
    // Focus is set directly, since the test does not walk to this button with keys.
    more->forceActiveFocus();
    screen.click(Qt::Key_Select);
    EXPECT_EQ(root->property("mores").toInt(), 1);

    // Without the wordmark the tagline is not shown either.
    EXPECT_FALSE(within(screen.item("markOnly"), "brandWordmark")->property("visible").toBool());
    // With size 30 and no wordmark, the mark is exactly 30 wide.
    EXPECT_DOUBLE_EQ(screen.item("markOnly")->width(), 30);
    // The logo ships in the module: its Image is Ready (1).
    EXPECT_EQ(within(screen.item("markOnly"), "brandLogo")->property("status").toInt(), 1);
    // The tagline shows once the wordmark is on.
    EXPECT_TRUE(qobject_cast<QQuickItem *>(within(screen.item("markWords"), "brandTagline"))->isVisible());
}

const QByteArray controls = R"qml(
import QtQuick
import ZeltoTV

TvCanvas {
    property int clicks: 0
    // Room around them for a focused control's ring.
    Column {
        x: 40
        y: 40
        FilledButton { objectName: "filled"; text: "Play"; onClicked: clicks++ }
        OutlinedButton { objectName: "outlined"; text: "Trailer"; onClicked: clicks++ }
        TextButton { objectName: "text"; text: "All"; onClicked: clicks++ }
        IconButton { objectName: "icon"; iconName: "home"; onClicked: clicks++ }
        Chip { objectName: "chip"; text: "Drama" }
        ToggleSwitch { objectName: "switch"; text: "Previews" }
        InputField { objectName: "input"; placeholderText: "Name" }
    }
}
)qml";

// Down focuses the first control. Select then Down, three times over, activates the filled,
// outlined and text buttons. The last Select activates the icon button, for 4 clicks. The chip
// toggles with Select, the switch with Return, and Down from the switch reaches the input.
TEST(ThemedControls, okActivatesEachOnATelevision)
{
    ScreenHarness screen({1280, 720}, true);
    QQuickItem *root = screen.loadQml(controls);
    screen.click(Qt::Key_Down);
    ASSERT_EQ(screen.focusedName(), "filled");
    for (int i = 0; i < 3; ++i) {
        screen.click(Qt::Key_Select);
        screen.click(Qt::Key_Down);
    }
    screen.click(Qt::Key_Select);
    EXPECT_EQ(root->property("clicks").toInt(), 4);
    screen.click(Qt::Key_Down);
    screen.click(Qt::Key_Select);
    EXPECT_TRUE(screen.item("chip")->property("checked").toBool());
    screen.click(Qt::Key_Down);
    screen.click(Qt::Key_Return);
    EXPECT_TRUE(screen.item("switch")->property("checked").toBool());
    screen.click(Qt::Key_Down);
    EXPECT_EQ(screen.focusedName(), "input");
}

// The brand faces come from the module's own files in every weight the screens use, and the
// face Qt draws with holds the letters of all four languages.
TEST(BrandFonts, everyWeightIsTheBundledFaceWithTheLettersOfEveryLanguage)
{
    ScreenHarness screen({1280, 720}, false); // registers the module and its fonts
    const struct {
        QString family;
        QList<int> weights;
    } faces[] = {
        {QStringLiteral("Barlow"), {400, 500, 600, 700, 800, 900}},
        {QStringLiteral("Barlow Condensed"), {600, 700, 800, 900}},
    };
    // Basic Latin letters and digits, plus the accented and extra letters the screens' languages
    // need.
    const QString letters =
        QStringLiteral("AZaz09\u011f\u011e\u015f\u0131\u0130\u00e7\u00f6\u00fc\u00df\u00e6\u00f8\u00e5");
    // Expected style name for each weight; QHash::value gives an empty name for any weight not
    // listed here.
    const QHash<int, QString> styleNames = {{400, "Regular"}, {500, "Medium"},    {600, "SemiBold"},
                                            {700, "Bold"},    {800, "ExtraBold"}, {900, "Black"}};
    for (const auto &face : faces) {
        for (int weight : face.weights) {
            QFont font(face.family);
            font.setWeight(QFont::Weight(weight));
            const QFontInfo info(font);
            // QFontInfo reports the face actually matched, so a fallback family or a substituted
            // weight shows up here.
            EXPECT_EQ(info.family(), face.family) << weight;
            EXPECT_EQ(info.weight(), weight) << face.family.toStdString();
            // Its own face, not the bold one drawn thicker.
            EXPECT_EQ(info.styleName(), styleNames.value(weight)) << face.family.toStdString() << weight;
            // QRawFont::fromFont takes the face Qt draws with, so supportsCharacter tests that
            // face's own glyphs rather than glyphs from a fallback font.
            const QRawFont drawn = QRawFont::fromFont(font);
            for (QChar letter : letters)
                EXPECT_TRUE(drawn.supportsCharacter(letter))
                    << face.family.toStdString() << weight << " U+" << std::hex << int(letter.unicode());
        }
    }
}

const QByteArray tooltips = R"qml(
import QtQuick
import ZeltoTV

TvCanvas {
    Row {
        x: 100
        y: 100
        spacing: 40
        IconButton { objectName: "named"; iconName: "search"; tooltip: "Search" }
        IconButton { objectName: "above"; iconName: "tune"; tooltip: "Settings"; tooltipAbove: true }
        IconButton { objectName: "bare"; iconName: "home" }
    }
    IconButton { objectName: "edge"; anchors.right: parent.right; iconName: "tune"; tooltip: "Edit categories" }
}
)qml";

// A tooltip appears under its button while the pointer is over it or the button has focus.
// tooltipAbove places it over the button. A button at the right edge keeps its tooltip within the
// window.
TEST(Tooltip, showsByItsButtonWhilePointedAtOrFocused)
{
    ScreenHarness screen;
    screen.loadQml(tooltips);
    const QQuickItem *named = screen.item("named");
    const QQuickItem *tip = screen.item("namedTooltip");
    ASSERT_TRUE(named && tip);
    EXPECT_FALSE(tip->isVisible());
    // The button's centre in scene coordinates, where the mouse is moved.
    const QPoint middle = named->mapToScene({named->width() / 2, named->height() / 2}).toPoint();
    QTest::mouseMove(&screen.window(), middle);
    ASSERT_TRUE(waitFor([&] { return tip->isVisible(); }, eventBoundMs));
    EXPECT_EQ(tip->property("text").toString(), "Search");
    // The tooltip's top lies below the button's bottom edge.
    EXPECT_GT(tip->mapToScene({0, 0}).y(), named->mapToScene({0, named->height()}).y());
    // (600, 600) is clear of every button, so the hover ends.
    QTest::mouseMove(&screen.window(), {600, 600});
    ASSERT_TRUE(waitFor([&] { return !tip->isVisible(); }, eventBoundMs));

    screen.item("named")->forceActiveFocus();
    EXPECT_TRUE(tip->isVisible());
    screen.item("above")->forceActiveFocus();
    EXPECT_FALSE(tip->isVisible());
    const QQuickItem *above = screen.item("aboveTooltip");
    EXPECT_TRUE(above->isVisible());
    EXPECT_LT(above->mapToScene({0, above->height()}).y(), screen.item("above")->mapToScene({0, 0}).y());
    // A button without a tooltip shows none.
    screen.item("bare")->forceActiveFocus();
    EXPECT_FALSE(screen.item("bareTooltip")->isVisible());
    // A button at the window's edge keeps its tooltip inside the window.
    screen.item("edge")->forceActiveFocus();
    const QQuickItem *edge = screen.item("edgeTooltip");
    ASSERT_TRUE(edge->isVisible());
    EXPECT_LE(edge->mapToScene({edge->width(), 0}).x(), screen.window().width());
}

// Line labels as viewers type them or the service sends them.
const QByteArray dropDown = R"qml(
import QtQuick
import ZeltoTV

Item {
    DropDown {
        objectName: "lines"
        width: 600
        label: "Line"
        choices: ["<b>Salon</b> <img src=\"http://127.0.0.1:9/x.png\">", "Mutfak"]
    }
}
)qml";

// Whether a text item draws its text letter by letter, tags and all.
bool drawnAsLetters(const QQuickItem *text)
{
    // Measures the raw text, tags included, in the item's own font and compares it with the
    // laid-out content width. A difference under 2 pixels means the tags were drawn as letters
    // rather than read as markup.
    const QString letters = text->property("text").toString();
    const QFontMetricsF metrics(text->property("font").value<QFont>());
    return qAbs(text->property("contentWidth").toReal() - metrics.horizontalAdvance(letters)) < 2;
}

TEST(DropDown, drawsTaggedChoicesAsTheirLetters)
{
    ScreenHarness screen({1280, 720}, true);
    screen.loadPage(dropDown);
    EXPECT_TRUE(drawnAsLetters(screen.item("dropDownText")));
    screen.item("lines")->forceActiveFocus();
    screen.click(Qt::Key_Select);
    // The popup builds its choices only once it opens, so the test waits for the first one.
    ASSERT_TRUE(waitFor([&] { return screen.item("dropDownChoice0") != nullptr; }, eventBoundMs));
    // The choice is a control; its contentItem is the text item that draws the label.
    const auto *choice = screen.item("dropDownChoice0")->property("contentItem").value<QQuickItem *>();
    ASSERT_TRUE(choice);
    EXPECT_TRUE(drawnAsLetters(choice));
}

const QByteArray outlinedButtons = R"qml(
import QtQuick
import ZeltoTV

Item {
    OutlinedButton { objectName: "plain"; text: "Try again" }
    OutlinedButton { objectName: "withIcon"; y: 60; iconName: "refresh"; text: "Try again" }
}
)qml";

// The expected minimum width is the text advance plus 48 of padding, plus 28 with an icon; the +1
// absorbs rounding.
TEST(OutlinedButton, withoutAWidthOfItsOwnItIsAsWideAsItsTextAndPadding)
{
    ScreenHarness screen({1280, 720}, true);
    screen.loadPage(outlinedButtons);
    for (const auto &[name, icon] : {std::pair{"plain", 0}, std::pair{"withIcon", 28}}) {
        const QQuickItem *button = screen.item(name);
        const QFontMetricsF metrics(button->property("font").value<QFont>());
        EXPECT_GE(button->width() + 1, metrics.horizontalAdvance("Try again") + icon + 48) << name;
    }
}

// A pulsing dot and a loading strip in a clipped list, one in view and one below it.
const QByteArray pulses = R"qml(
import QtQuick
import ZeltoTV

Item {
    Flickable {
        objectName: "list"
        width: 600
        height: 300
        contentHeight: 2000
        clip: true

        LiveDot {
            objectName: "dot"
            x: 20
            y: 50
        }

        SkeletonStrip {
            objectName: "strip"
            y: 800
        }
    }
}
)qml";

// What pulses draws frames only while it lies in view: scrolled out of its list it stops.
TEST(Pulses, animateOnlyWhileInView)
{
    // The view is 300 high, so the dot at y 50 is in view and the strip at 800 is not. Scrolling
    // contentY to 700 shows 700 to 1000, which brings the strip in and the dot out.
    ScreenHarness screen({1280, 720}, false);
    screen.loadQml(pulses);
    const auto pulsing = [&](const char *name) {
        for (const QObject *animation : screen.item(name)->findChildren<QObject *>()) {
            // inherits compares class names, so the private animation classes need no header.
            if (animation->inherits("QQuickAbstractAnimation") && animation->property("running").toBool())
                return true;
        }
        return false;
    };
    EXPECT_TRUE(pulsing("dot"));
    EXPECT_FALSE(pulsing("strip"));
    screen.item("list")->setProperty("contentY", 700);
    EXPECT_TRUE(waitFor([&] { return !pulsing("dot") && pulsing("strip"); }, eventBoundMs));
}

TEST(AppRoot, holdsTheCanvasTheNavigatorAndTheNoticeArea)
{
    ScreenHarness screen({1920, 1080}, true);
    ASSERT_TRUE(screen.loadFile(QStringLiteral("ui/root/ZeltoApp.qml")));
    // A 1920-by-1080 window scales the canvas by 1.5.
    EXPECT_DOUBLE_EQ(screen.item("tvCanvas")->scale(), 1.5);
    EXPECT_TRUE(screen.find("navigatorStack"));
    EXPECT_TRUE(screen.find("noticeBar"));
    EXPECT_TRUE(screen.item("splash")->isVisible()) << "without a state the router shows the splash";
    // Keys reach the canvas root from the start.
    EXPECT_TRUE(screen.item("tvCanvas")->isAncestorOf(screen.focused()));
}

} // namespace
