/*
 * Checks the line picker shown after sign-in. The fixture adds a trial line and a line of the
 * user's own beside the account's service line, and openPicker signs in, shows the app and
 * switches to translated texts before requiring the picker. Cards are found as lineCard0,
 * lineCard1 and so on, and the title and details items are read inside each card.
 */
#include "../screen_test.h"
#include "settings/translations.h"

using namespace zelto;
using namespace zelto::testing;

namespace {

// An account with its service line, a trial line and a line of the user's own.
class SubPickScreen : public ScreenTest
{
protected:
    // Lines are added in the constructor, before any test signs in; a test may still add more
    // before calling openPicker.
    SubPickScreen()
    {
        trialLine = addServiceLine({{"label", "Deneme"}, {"is_trial", true}, {"days_left", 5}, {"screens", 3}});
        ownLine = addServiceLine({{"label", "Panelim"}, {"ext", "xtream"}});
    }
    void openPicker(bool tv = false)
    {
        startSignedIn();
        showApp({1280, 720}, tv);
        useTranslations();
        // An ASSERT inside a helper ends only the helper; the calling test goes on and fails on
        // its own checks.
        ASSERT_TRUE(shows("subPickScreen"));
    }
    QString details(int card) const
    {
        // For example, card 1 reads the lineDetails item inside lineCard1.
        return textIn(qPrintable(QStringLiteral("lineCard%1").arg(card)), "lineDetails");
    }
    QString title(int card) const { return textIn(qPrintable(QStringLiteral("lineCard%1").arg(card)), "lineTitle"); }
    bool selected(int card) const
    {
        return item(qPrintable(QStringLiteral("lineCard%1").arg(card)))->property("selected").toBool();
    }

    qint64 trialLine = 0;
    qint64 ownLine = 0;
};

TEST_F(SubPickScreen, OneCardPerUsableLineWithItsTitleAndDetails)
{
    // The expired line gets no card. Cards 0 to 2 are the service line, the trial line and the own
    // line, in the order they were added.
    addServiceLine({{"label", "Eski"}, {"status", "expired"}});
    openPicker();
    EXPECT_EQ(title(0), "Zelto");
    EXPECT_EQ(details(0), "2 screens");
    EXPECT_EQ(title(1), "Deneme");
    // The trial's details join its fields (5 days left, 3 screens) with middle dots.
    EXPECT_EQ(details(1), "Trial · 5 days left · 3 screens");
    EXPECT_EQ(title(2), "Panelim · Xtream");
    EXPECT_EQ(details(2), "2 screens");
    EXPECT_FALSE(item("lineCard3")) << "an expired line is not usable";
    EXPECT_TRUE(selected(0)) << "the current line";
    EXPECT_FALSE(selected(1));
    EXPECT_TRUE(screen->waitForFocus("lineCard0")) << "the first card takes the focus";
}

TEST_F(SubPickScreen, TheCurrentLineIsMarkedBeforeAnyChoice)
{
    // Storing the trial line's id under "sub" before the picker opens marks it as the current
    // line, yet marking is not a pick, so subPicked stays false.
    awaitTask(prefs->setInt("sub", trialLine));
    openPicker();
    EXPECT_TRUE(selected(1));
    EXPECT_FALSE(selected(0));
    EXPECT_FALSE(state->subPicked());
}

TEST_F(SubPickScreen, TheKeysPickALineAndTheProfileChooserFollows)
{
    openPicker(true);
    ASSERT_TRUE(screen->waitForFocus("lineCard0"));
    // Down moves the focus from card 0 to card 1, and Select picks it: the id is stored under
    // "sub" and the profile chooser follows.
    screen->click(Qt::Key_Down);
    EXPECT_EQ(screen->focusedName(), "lineCard1");
    screen->click(Qt::Key_Select);
    EXPECT_TRUE(state->subPicked());
    EXPECT_EQ(state->subId(), trialLine);
    EXPECT_TRUE(shows("profilesScreen"));
    EXPECT_EQ(prefs->getInt("sub"), trialLine);
}

TEST_F(SubPickScreen, TheMousePicksALine)
{
    openPicker();
    clickOn("lineCard2");
    EXPECT_EQ(state->subId(), ownLine);
    EXPECT_TRUE(shows("profilesScreen"));
}

TEST_F(SubPickScreen, InEachLanguage)
{
    openPicker();
    // The language changes on the open picker, and the details are compared with the same key at n
    // = 2, so the text follows the language without the picker reopening.
    for (const QString code : {"tr", "en", "de", "da"}) {
        state->setLang(code);
        EXPECT_EQ(details(0), L::t("screens_n", {{"n", "2"}})) << code.toStdString();
        // One picture per language, such as sub-pick-de.
        photograph("sub-pick-" + code);
    }
}

} // namespace
