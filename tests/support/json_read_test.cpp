#include "support/json_read.h"

#include <QJsonDocument>
#include <gtest/gtest.h>
#include <limits>

using namespace zelto;

namespace {

QJsonValue parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0);
}

} // namespace

TEST(JsonRead, TextForms)
{
    struct Case {
        const char *json;
        QString text;
    } cases[] = {
        {"7", "7"},
        {"7.5", "7.5"},
        {"true", "true"},
        {"false", "false"},
        {"\"a b\"", "a b"},
        {"null", "fb"},
        {"-3", "-3"},
        {"1e3", "1000"},
        {"[1,\"x\"]", "[1,\"x\"]"},
        {"{\"k\":1}", "{\"k\":1}"},
        {"9007199254740993", "9007199254740993"},
        {"0.1", "0.1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(json::text(parse(c.json), QStringLiteral("fb")), c.text) << c.json;
}

TEST(JsonRead, IntegersKeepSixtyFourBits)
{
    struct Case {
        const char *json;
        qint64 value;
    } cases[] = {
        {"9007199254740993", 9007199254740993LL},
        {"\"123\"", 123},
        {"\" 42 \"", 42},
        {"12.9", 12},
        {"\"x\"", -1},
        {"null", -1},
        {"true", 1},
        {"\"7.5\"", 7},
        // Beyond 64 bits a number stays at the end of the range it passed.
        {"1e300", std::numeric_limits<qint64>::max()},
        {"-4.4e54", std::numeric_limits<qint64>::min()},
        {"\"1e300\"", std::numeric_limits<qint64>::max()},
        {"-9.2233720368547758e18", std::numeric_limits<qint64>::min()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(json::integer(parse(c.json), -1), c.value) << c.json;
}

TEST(JsonRead, TruthAndRequiredValues)
{
    EXPECT_TRUE(json::isTrue(parse("true")));
    EXPECT_FALSE(json::isTrue(parse("1")));
    EXPECT_TRUE(json::truthy(parse("1")));
    EXPECT_TRUE(json::truthy(parse("\"1\"")));
    EXPECT_FALSE(json::truthy(parse("\"0\"")));

    const QJsonObject object = parse(R"({"id": 5, "name": "x", "list": [], "obj": {}})").toObject();
    EXPECT_EQ(json::requireInteger(object, u"id"), 5);
    EXPECT_EQ(json::requireString(object, u"name"), "x");
    EXPECT_THROW(json::requireString(object, u"id"), DecodeError);
    EXPECT_THROW(json::requireObject(object, u"list"), DecodeError);
    EXPECT_THROW(json::requireArray(object, u"missing"), DecodeError);
    EXPECT_NO_THROW(json::requireArray(object, u"list"));
}
