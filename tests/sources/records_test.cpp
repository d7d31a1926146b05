/*
 * Checks the catalog's value helpers and record types against JSON input. The text helper s() is
 * run on values from ProviderJson and from Qt's own parser, and both must give the same text. img
 * keeps only lower-case http and https addresses, and wholeNumber reads one trimmed, signed
 * integer that fits qint64. Item is checked for its key, its two JSON forms and a round trip
 * through the web form. Details::seasons is checked for putting non-numeric season keys first and
 * numeric keys in numeric order.
 */
#include "sources/catalog.h"
#include "sources/json/provider_json.h"
#include "sources/values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace zelto;

namespace {

// Goes through ProviderJson, which accepts a bare scalar at the top level as well as objects and
// arrays.
ProviderValue parsed(const char *json)
{
    return ProviderJson::parse(QByteArray(json));
}

QJsonValue parsedByQt(const char *json)
{
    // Qt only parses an array or object at the top level, so the scalar is wrapped in brackets and
    // element 0 is taken back out; input that does not parse gives an empty array, whose at(0) is
    // Undefined.
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0);
}

} // namespace

TEST(CatalogValues, TextOfJsonValues)
{
    // Containers and null give empty text, and strings keep their spaces. Numbers keep the form
    // that was written, so "1e21" becomes "1e+21" and the 18-digit integer stays exact instead of
    // being rounded through a double.
    const std::pair<const char *, const char *> cases[] = {{"null", ""},
                                                           {"{}", ""},
                                                           {"[1]", ""},
                                                           {"\" a \"", " a "},
                                                           {"7", "7"},
                                                           {"7.0", "7.0"},
                                                           {"-12", "-12"},
                                                           {"7.5", "7.5"},
                                                           {"0.1", "0.1"},
                                                           {"true", "true"},
                                                           {"false", "false"},
                                                           {"1e21", "1e+21"},
                                                           {"1.5e-7", "1.5e-7"},
                                                           {"0.000001", "0.000001"},
                                                           {"123456789012345678", "123456789012345678"}};
    for (const auto &[json, text] : cases) {
        EXPECT_EQ(s(parsed(json)), QString::fromUtf8(text)) << json;
        if (QByteArray(json) != "7.0") { // Qt's JSON keeps no whole real numbers
            EXPECT_EQ(s(parsedByQt(json)), QString::fromUtf8(text)) << json;
        }
    }
    // An undefined Qt value and a default ProviderValue both give empty text.
    EXPECT_EQ(s(QJsonValue(QJsonValue::Undefined)), QString());
    EXPECT_EQ(s(ProviderValue()), QString());
}

TEST(CatalogValues, ImagesOnlyFromHttpAddresses)
{
    EXPECT_EQ(img(QStringLiteral("http://a/b.png")), QStringLiteral("http://a/b.png"));
    EXPECT_EQ(img(QStringLiteral("https://a/b.png")), QStringLiteral("https://a/b.png"));
    EXPECT_EQ(img(QStringLiteral("HTTP://a/b.png")), QString());
    EXPECT_EQ(img(QStringLiteral("ftp://x")), QString());
    EXPECT_EQ(img(QJsonValue(5)), QString());
}

TEST(CatalogValues, WholeNumbers)
{
    // White space around the number is trimmed, including the no-break space, and one leading sign
    // is allowed. Fractions, inner spaces, doubled signs, empty text and values past the qint64
    // range give nullopt, while INT64_MAX itself still fits.
    const std::pair<const char *, std::optional<qint64>> cases[] = {{"12", 12},
                                                                    {" 12 ", 12},
                                                                    {"+7", 7},
                                                                    {"-7", -7},
                                                                    {"\u00a012", 12},
                                                                    {"12.5", std::nullopt},
                                                                    {"abc", std::nullopt},
                                                                    {"", std::nullopt},
                                                                    {"+-1", std::nullopt},
                                                                    {"1 2", std::nullopt},
                                                                    {"99999999999999999999", std::nullopt},
                                                                    {"9223372036854775807", INT64_MAX}};
    for (const auto &[text, number] : cases)
        EXPECT_EQ(wholeNumber(QString::fromUtf8(text)), number) << text;
}

TEST(CatalogRecords, ItemKeysAndForms)
{
    // Fields in order: kind, id, name, icon, rating, ext, plot, category.
    const Item movie{Kind::movie, 42, "Film", "http://i/x.png", "7.5", "mkv", "plot", "3"};
    EXPECT_EQ(movie.key(), QStringLiteral("movie:42"));
    EXPECT_EQ((Item{Kind::series, 7}.key()), QStringLiteral("series:7"));
    // The web form keeps only id, name, icon, rating and ext under long names. The stored form
    // uses short keys, adds plot and category, and writes the kind as a number (movie is 1).
    EXPECT_EQ(QJsonDocument(movie.toWeb()).toJson(QJsonDocument::Compact),
              R"({"ext":"mkv","icon":"http://i/x.png","id":42,"name":"Film","rating":"7.5"})");
    EXPECT_EQ(QJsonDocument(movie.toJson()).toJson(QJsonDocument::Compact),
              R"({"c":"3","e":"mkv","i":"http://i/x.png","id":42,"k":1,"n":"Film","p":"plot","r":"7.5"})");
    // The web form has no plot or category, so both come back empty after the round trip.
    const Item back = Item::fromWeb(Kind::movie, movie.toWeb());
    EXPECT_EQ(back, (Item{Kind::movie, 42, "Film", "http://i/x.png", "7.5", "mkv", "", ""}));
}

TEST(CatalogRecords, ItemFromServiceForm)
{
    // A number, a numeric string or a numeric string with a leading space gives the id; a
    // fraction, a non-numeric string or null gives 0.
    const std::pair<const char *, qint64> ids[] = {{R"("12")", 12}, {"12", 12},      {R"(" 12")", 12},
                                                   {"12.5", 0},     {R"("abc")", 0}, {"null", 0}};
    for (const auto &[id, expected] : ids) {
        const auto map = QJsonDocument::fromJson(QByteArray(R"({"id":)") + id + "}").object();
        EXPECT_EQ(Item::fromWeb(Kind::live, map).id, expected) << id;
    }
    // The numeric name becomes the text "5", the ftp icon is dropped, the numeric rating becomes
    // text, and the empty ext falls back to "mp4".
    const auto map = QJsonDocument::fromJson(R"({"id":1,"name":5,"icon":"ftp://x","rating":7.5,"ext":""})").object();
    const Item item = Item::fromWeb(Kind::series, map);
    EXPECT_EQ(item, (Item{Kind::series, 1, "5", "", "7.5", "mp4", "", ""}));
}

TEST(CatalogRecords, SeasonsInNumericOrder)
{
    // QMap would order these keys as "1", "10", "2", "x". seasons() must instead return the
    // non-numeric key first, then the numeric keys in ascending order.
    Details details;
    for (const char *key : {"10", "2", "1", "x"})
        details.episodes.insert(QString::fromLatin1(key), {});
    EXPECT_EQ(details.seasons(), QStringList({"x", "1", "2", "10"}));
}
