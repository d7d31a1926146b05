/*
 * Tests Catalog's adult and children filters: isAdult on item names with an optional provider
 * flag, the adultSet list looked up by kind prefix, and filterCategories with and without the
 * children switch. Catalog::adultAllowed and Catalog::adultSet are static state shared by every
 * test, so the fixture puts both back to their defaults after each test.
 */
#include "sources/catalog.h"

#include <gtest/gtest.h>

using namespace zelto;

namespace {

class AdultFilter : public ::testing::Test
{
protected:
    // Runs after every test, so a test that turns adultAllowed on or fills adultSet cannot change
    // the results of the next one. The cases below expect adult content to be off and the list to
    // be empty.
    void TearDown() override
    {
        Catalog::adultAllowed = false;
        Catalog::adultSet.clear();
    }
    // Every item gets id 1, and its name is decoded as UTF-8 because several case names hold
    // Turkish letters.
    static Item item(Kind kind, const char *name) { return Item{kind, 1, QString::fromUtf8(name)}; }
};

QStringList titles(const QList<Category> &categories)
{
    QStringList out;
    for (const Category &category : categories)
        out << category.title;
    return out;
}

// Each category is built with its title in both fields, so only the title decides what
// filterCategories keeps.
QList<Category> categoriesOf(const QStringList &titles)
{
    QList<Category> out;
    for (const QString &title : titles)
        out.append({title, title});
    return out;
}

} // namespace

TEST_F(AdultFilter, AdultWordsAndProviderFlag)
{
    struct Case {
        const char *name;
        bool flag;
        bool adult;
    };
    // The rows pin the word rules. A true flag makes any name adult. Matching ignores case but
    // needs whole words, so xxxl and Adultery pass while ADULTS does not. Both +18 and 18+ count.
    // Forms with dotted İ, dotless ı, long ſ or full-width letters are expected not to match, and
    // an empty name is not adult.
    const Case cases[] = {{"Film", false, false},           {"Film", true, true},
                          {"XXX Night", false, true},       {"xxxl", false, false},
                          {"For Adults Only", false, true}, {"Adult", false, true},
                          {"+18 Kanal", false, true},       {"Kanal 18+", false, true},
                          {"YETİŞKİN", false, false},       {"YETIŞKIN", false, true},
                          {"Yetiskin", false, true},        {"EROTİK", false, false},
                          {"erotik film", false, true},     {"yetiſkin", false, false},
                          {"yetıskın", false, false},       {"Kanal xXx", false, true},
                          {"ADULTS", false, true},          {"Adultery", false, false},
                          {"ＸＸＸ", false, false},         {"", false, false}};
    for (const Case &c : cases)
        EXPECT_EQ(Catalog::isAdult(item(Kind::movie, c.name), c.flag), c.adult) << c.name;
}

TEST_F(AdultFilter, NothingIsAdultWhileAllowed)
{
    // With adult content allowed, isAdult is expected to answer false even for a flagged name that
    // matches an adultSet entry.
    Catalog::adultAllowed = true;
    Catalog::adultSet = {QStringLiteral("m:film")};
    EXPECT_FALSE(Catalog::isAdult(item(Kind::movie, "XXX"), true));
    EXPECT_FALSE(Catalog::isAdult(item(Kind::movie, "Film")));
}

TEST_F(AdultFilter, AdultListByKindPrefix)
{
    // Entries carry a kind prefix. The expectations show live items checked against the m: entries
    // and series only against s:, with names compared after the case, padding and bracket changes
    // seen in these rows.
    Catalog::adultSet = {QStringLiteral("m:film"), QStringLiteral("s:dizi 2019")};
    EXPECT_TRUE(Catalog::isAdult(item(Kind::movie, "Film (2019)")));
    EXPECT_TRUE(Catalog::isAdult(item(Kind::live, "TR: Film")));
    EXPECT_FALSE(Catalog::isAdult(item(Kind::series, "Film (2019)")));
    EXPECT_TRUE(Catalog::isAdult(item(Kind::series, "Dizi (2019) ")));
    EXPECT_FALSE(Catalog::isAdult(item(Kind::movie, "Dizi (2019)")));
}

TEST_F(AdultFilter, CategoryTitlesWithAdultWordsDropped)
{
    const QStringList all = {QStringLiteral("Haber"), QStringLiteral("XXX"), QStringLiteral("Spor")};
    // With the children switch off and adult content not allowed, only the title containing an
    // adult word is dropped.
    EXPECT_EQ(titles(Catalog::filterCategories(categoriesOf(all), false)),
              QStringList({QStringLiteral("Haber"), QStringLiteral("Spor")}));
    Catalog::adultAllowed = true;
    EXPECT_EQ(titles(Catalog::filterCategories(categoriesOf(all), false)), all);
    // The children switch still drops the adult title even though adult content is allowed.
    EXPECT_EQ(titles(Catalog::filterCategories(categoriesOf(all), true)),
              QStringList({QStringLiteral("Haber"), QStringLiteral("Spor")}));
}

TEST_F(AdultFilter, ChildrenKeepOnlyChildrensCategories)
{
    struct Case {
        QStringList given;
        QStringList kept;
    };
    // If no title counts as a children's category, the list is kept whole (first row). Otherwise
    // only the children's ones survive. Kidsfilm is not a whole-word match, and a children's word
    // next to XXX is dropped as adult.
    const Case cases[] = {
        {{"Haber", "Spor"}, {"Haber", "Spor"}},
        {{"Haber", "Çocuk"}, {"Çocuk"}},
        {{"ÇOCUK", "Kids Club", "Kidsfilm", "Disney+", "Aile", "Belgesel"}, {"ÇOCUK", "Kids Club", "Disney+", "Aile"}},
        {{"Çizgi Film", "Animasyon", "XXX Kids"}, {"Çizgi Film", "Animasyon"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(titles(Catalog::filterCategories(categoriesOf(c.given), true)), c.kept)
            << c.given.join(',').toStdString();
}
