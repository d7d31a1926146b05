/*
 * Table tests for the catalogue's name helpers: cleaning titles, removing tags and years, folding
 * Turkish and accented letters, building channel and adult-title keys, upper-casing by language,
 * and reading ratings and years. Each row pairs an input with its expected output, and the loops
 * print the input of any row that fails.
 */
#include "sources/catalog.h"
#include "sources/catalog_names.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace zelto;

namespace {

struct Case {
    const char *input;
    const char *expected;
};

QString q(const char *text)
{
    return QString::fromUtf8(text);
}

// Takes a plain function pointer, so free functions and static Catalog members both fit.
void expectEach(const std::vector<Case> &cases, QString (*function)(const QString &))
{
    for (const Case &c : cases)
        EXPECT_EQ(function(q(c.input)), q(c.expected)) << "input: " << c.input;
}

} // namespace

TEST(CatalogNames, CleanNameDropsLeadingTagAndTrailingYear)
{
    // A leading tag and a trailing year in parentheses, in brackets or after a dash are dropped; a
    // name that is only a year or a tag is kept as it is, 1899 is not taken as a year,
    // non-breaking spaces and BOMs count as space, and a line break after the year stops the
    // match.
    expectEach({{"[TR] Film Adı (2019)", "Film Adı"},
                {"TR: Film - 2020", "Film"},
                {"Matrix – 1999", "Matrix"},
                {"Dune: Part Two", "Dune: Part Two"},
                {"2019", "2019"},
                {"[4K]", "[4K]"},
                {"  [4K]  ", "  [4K]  "},
                {"Film [2019]", "Film"},
                {"Film (1899)", "Film (1899)"},
                {"\u00a0TR|Film\u00a0(2019)\u00a0", "Film"},
                {"\ufeffFilm (2019)\ufeff", "Film"},
                {"Film (2019)\nx", "Film (2019)\nx"}},
               cleanName);
}

TEST(CatalogNames, NoYearKeepsSurroundingText)
{
    // Only the year is removed; a tag and surrounding spaces stay.
    expectEach({{"Film (2019)", "Film"}, {" Film ", " Film "}, {"[TR] Film - 2020", "[TR] Film"}}, Catalog::noYear);
}

TEST(CatalogNames, ChannelNameDropsTagWithSeparator)
{
    // A tag is dropped only when a separator and a name follow, so "[UK]" without a separator, a
    // bare "TR:" and "ÜK:" stay.
    expectEach({{"TR | ATV 1080p", "ATV 1080p"},
                {"[UK] BBC One HD", "[UK] BBC One HD"},
                {"TR:", "TR:"},
                {"(de)- ZDF", "ZDF"},
                {"\u3000UK: BBC", "BBC"},
                {"ÜK: BBC", "ÜK: BBC"}},
               Catalog::chName);
}

TEST(CatalogNames, FoldLowersTurkishAndAccentedLetters)
{
    // Turkish and accented letters map to plain lower-case ASCII, ß is kept, and a letter outside
    // the BMP is lowered (U+10400 to U+10428) while one without a lower case stays.
    expectEach({{"İstanbul Işıkları", "istanbul isiklari"},
                {"ŞĞÜÖÇ şğüöç", "sguoc sguoc"},
                {"âàîìûùéè", "aaiiuuee"},
                {"ÂÉ", "ae"},
                {"Straße", "straße"},
                {"\U0001D400\U00010400x", "\U0001D400\U00010428x"}},
               Catalog::fold);
}

TEST(CatalogNames, ChannelKeyMatchesAcrossSources)
{
    // Keys are lowered and folded, and lose a country tag and quality or codec words such as HD,
    // FHD, H.265 and Yedek; underscores, dashes and odd spaces become single spaces, and script
    // the folding does not know passes through.
    expectEach({{"TR: TRT 1 HD", "trt 1"},
                {"TÜRKİYE: Show TV FHD", "show tv"},
                {"Kanal D H.265 Yedek", "kanal d"},
                {"[UK] BBC One HD", "uk bbc one"},
                {"TR TRT Spor", "trt spor"},
                {"TRT Haber", "trt haber"},
                {"Star\u00a0TV\u2028HD", "star tv"},
                {"HDTV", "hdtv"},
                {"Fox ñhd", "fox ñ"},
                {"Fox 4K HEVC", "fox"},
                {"Kanal_7", "kanal 7"},
                {"٣ قناة", "٣ قناة"},
                {"\U0001D400-\U00010400\u3000HD", "\U0001D400 \U00010428"}},
               Catalog::chKey);
}

TEST(CatalogNames, ChannelKeyDropsOnlyALeadingTagWithSeparator)
{
    // Only a leading tag is removed, with brackets, BOM and spaces around it; an unknown
    // four-letter tag stays, and of two leading TR words only the first goes.
    expectEach({{"(de)- ZDF", "zdf"},
                {" \ufeff[uk] \u00a0: BBC", "bbc"},
                {"ÜK: BBC", "bbc"},
                {"ABCD: Film", "abcd film"},
                {"A: Film", "a film"},
                {"TR:", ""},
                {"Film TR: x", "film tr x"},
                {"TR TR Show", "tr show"},
                {"TUR Show", "show"},
                {"Türk: Kanal D", "kanal d"},
                {"Turkiye\u00a0ATV", "atv"},
                {"TRTurk ATV", "trturk atv"}},
               Catalog::chKey);
}

TEST(CatalogNames, ChannelKeyDropsNoiseWordsOnlyAsWholeWords)
{
    // Noise words go only as whole words: "1080px" and "HDHD" stay, while "_HD" and "Sport+" lose
    // their noise.
    expectEach({{"ATV 1080p", "atv"},
                {"ATV 1080px", "atv 1080px"},
                {"ATV 720P50fps", "atv 720p50fps"},
                {"Kanal D h 265 Orijinal", "kanal d"},
                {"Kanal D ORJ", "kanal d"},
                {"HD HD Star", "star"},
                {"HDHD Star", "hdhd star"},
                {"Star_HD", "star"},
                {"Sport+ VIP", "sport"},
                {"Sport 4Kx", "sport 4kx"},
                {"Fox hdñ", "fox ñ"},
                {"Canlı TV CANLI Live", "tv"}},
               Catalog::chKey);
}

TEST(CatalogNames, ChannelKeyTakesALoneSurrogateForASeparator)
{
    // An unpaired high surrogate splits words like a space, so "TRT" and "1" stay apart and HD
    // still counts as a whole word.
    const QChar lone(char16_t(0xD800));
    EXPECT_EQ(Catalog::chKey(QStringLiteral("TR: TRT") + lone + QStringLiteral("1 HD")), QStringLiteral("trt 1"));
    EXPECT_EQ(Catalog::chKey(lone + QStringLiteral("HD")), QString());
}

TEST(CatalogNames, AdultKeyNormalisesTitles)
{
    // Tags, genre words such as Altyazili and Dual, and separators go; letters are folded and runs
    // of spaces become one.
    expectEach({{"TR: Yetişkin Film (2019)", "yetiskin film 2019"},
                {"Altyazili - Büyük Şov", "buyuk sov"},
                {"Film HD: Dual | Gece", "film gece"},
                {"ENTR: Film", "entr film"},
                {"  Çok   Güzel  ", "cok guzel"}},
               Catalog::anorm);
}

TEST(CatalogNames, UpperKeepsTurkishDottedCapital)
{
    // istanbul gives plain ISTANBUL while iş gives İŞ, and ß becomes SS.
    expectEach({{"istanbul", "ISTANBUL"}, {"iş", "İŞ"}, {"ılık", "ILIK"}, {"straße", "STRASSE"}, {"", ""}}, upper);
}

TEST(CatalogNames, UpperInTurkishDotsEveryCapitalIElseTheUsualUpperCase)
{
    // With tr every i becomes İ and ı becomes I; other languages use the usual upper case.
    const std::vector<std::tuple<const char *, const char *, const char *>> cases = {
        {"dizi", "tr", "DİZİ"}, {"film", "tr", "FİLM"},      {"ılık", "tr", "ILIK"},
        {"İzle", "tr", "İZLE"}, {"dizi", "en", "DIZI"},      {"serie", "de", "SERIE"},
        {"film", "da", "FILM"}, {"straße", "de", "STRASSE"}, {"", "tr", ""}};
    for (const auto &[input, language, expected] : cases)
        EXPECT_EQ(upperIn(q(input), q(language)), q(expected)) << "input: " << input << " in " << language;
}

TEST(CatalogNames, RatingTextHasOneDecimalWithComma)
{
    // Values above 0 and up to 10 are rounded to one decimal with a comma: 7.46 gives 7,5 and 9.95
    // gives 9,9, the double just below 9.95 rounding down. Zero, negatives, 10.5, nan, inf and
    // text with a suffix give nothing.
    const std::vector<std::pair<const char *, std::optional<QString>>> cases = {
        {"7.46", "7,5"},         {"8", "8,0"},         {"10", "10,0"},        {"7,8", "7,8"},
        {"7.25", "7,3"},         {"9.95", "9,9"},      {" 6.0 ", "6,0"},      {"0.04", "0,0"},
        {"1e1", "10,0"},         {"0", std::nullopt},  {"", std::nullopt},    {"abc", std::nullopt},
        {"10.5", std::nullopt},  {"-3", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt},
        {"7.5/10", std::nullopt}};
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(ratingText(q(input)), expected) << "input: " << input;
}

TEST(CatalogNames, RatingValueOrdersTitles)
{
    // Unreadable text sorts as 0, but a negative number keeps its value.
    const std::vector<std::pair<const char *, double>> cases = {{"7,2", 7.2}, {" 8.5 ", 8.5}, {"", 0},      {"abc", 0},
                                                                {"nan", 0},   {"-3", -3},     {"7.5/10", 0}};
    for (const auto &[input, expected] : cases)
        EXPECT_DOUBLE_EQ(ratingValue(q(input)), expected) << "input: " << input;
}

TEST(CatalogNames, YearOfTakesLastMatch)
{
    // The last run of four digits from 1900 on is taken, even inside a longer number (x20251 gives
    // 2025); Arabic-Indic digits do not count.
    const std::vector<std::pair<const char *, std::optional<QString>>> cases = {
        {"Film (2019) 2020", "2020"}, {"1999", "1999"},   {"x20251", "2025"},
        {"1899", std::nullopt},       {"", std::nullopt}, {"٢٠١٩", std::nullopt}};
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(yearOf(q(input)), expected) << "input: " << input;
}

TEST(CatalogNames, LongNamesAreCutBeforeThePatterns)
{
    // A name is cut before the patterns run; here nothing but spaces is left within the cut, so
    // cleanName returns the input unchanged.
    const QString longName = QString(100000, u' ') + u'x';
    EXPECT_EQ(cleanName(longName), longName); // nothing left of the cut text: the input stands
    // The key is capped at 4096 characters.
    EXPECT_EQ(Catalog::chKey(QStringLiteral("TRT ") + QString(100000, u'a')).size(), 4096);
    // the cut splits the pair of the last letter
    EXPECT_EQ(Catalog::chKey(QString(4095, u'a') + QStringLiteral("\U0001D400")), QString(4095, u'a'));
}
