/*
 * Tests ProviderJson's parser and the ProviderValue it yields: UTF-8 repair, numbers past 64 bits,
 * surrogate escapes, member order with duplicate keys, conversion to Qt's JSON types, decoding in
 * a worker for large bodies, and windowed reading of large answers. The windowed tests parse each
 * body whole and again with tiny ProviderLimits, then compare a typed text rendering of both, so
 * any difference in order, type or value shows.
 */
#include "common/task_wait.h"
#include "sources/json/provider_json.h"

#include <QJsonArray>
#include <QJsonObject>
#include <array>
#include <gtest/gtest.h>
#include <numeric>
#include <string>

using namespace zelto;
using namespace zelto::testing;

TEST(ProviderJson, InvalidUtf8IsRepairedValidIsKept)
{
    // The literal is split so that "b", a hex digit, is not swallowed into the \xff escape; the
    // stray 0xFF becomes U+FFFD and valid UTF-8 is kept.
    const ProviderValue repaired = ProviderJson::parse("[\"a\xff"
                                                       "b\", \"\xc3\xa7\"]");
    EXPECT_EQ(repaired.elements().value(0).string(), QString::fromUtf8("a\uFFFDb"));
    EXPECT_EQ(repaired.elements().value(1).string(), QString::fromUtf8("ç"));
}

TEST(ProviderJson, TextsKeepNoRoomTheyDoNotUse)
{
    // Qt makes room for a character per byte of UTF-8, three times what U+FFFD takes.
    const QByteArray bodies[] = {"[\"" + QByteArray("\xc3\xa7").repeated(100'000) + "\"]",
                                 "[\"" + QByteArray(100'000, '\xff') + "\"]"};
    for (const QByteArray &body : bodies) {
        const QString text = ProviderJson::parse(body).elements().value(0).string();
        // Both texts come out at 100 000 characters, two-byte ç and one-byte U+FFFD alike.
        EXPECT_EQ(text.size(), 100'000);
        EXPECT_LT(text.capacity(), 100'000 + 1'000);
    }
}

TEST(ProviderJson, NumbersWiderThan64BitsFallBack)
{
    // An integer too wide for 64 bits becomes a real, while the escape and the small integer in
    // the same object are read as usual.
    const ProviderValue value = ProviderJson::parse(R"({"id":12345678901234567890123,"n":"\u00e7","x":7})");
    EXPECT_EQ(value["id"].type(), ProviderValue::Type::real);
    EXPECT_DOUBLE_EQ(value["id"].real(), 1.2345678901234568e22);
    EXPECT_EQ(value["n"].string(), QString::fromUtf8("ç"));
    EXPECT_EQ(value["x"].integer(), 7);
    // 2^64−1 fits no signed 64-bit integer, so it is a real too.
    const ProviderValue unsignedMax = ProviderJson::parse("[18446744073709551615]").elements().value(0);
    EXPECT_EQ(unsignedMax.type(), ProviderValue::Type::real);
    // Just past 64 bits, in texts and keys left alone, negative and beside real numbers.
    const ProviderValue past = ProviderJson::parse(R"([18446744073709551616,"18446744073709551616",)"
                                                   R"({"9223372036854775808":-9223372036854775809},1.5e3,)"
                                                   R"(123456789012345678901.5])");
    const QList<ProviderValue> elements = past.elements();
    EXPECT_DOUBLE_EQ(elements.value(0).real(), 18446744073709551616.0);
    EXPECT_EQ(elements.value(1).string(), QStringLiteral("18446744073709551616"));
    // The key stays text; only the value −2^63−1, one past the signed range, becomes a real.
    EXPECT_DOUBLE_EQ(elements.value(2)["9223372036854775808"].real(), -9223372036854775809.0);
    EXPECT_DOUBLE_EQ(elements.value(3).real(), 1500.0);
    EXPECT_DOUBLE_EQ(elements.value(4).real(), 123456789012345678901.5);
    // 1e400 exceeds the double range, so the parse fails.
    EXPECT_THROW(ProviderJson::parse("[1e400]"), std::runtime_error);
}

TEST(ProviderJson, LoneSurrogateEscapesReadAsReplacementCharacters)
{
    // A high surrogate followed by "[", a lone low one, a proper pair, an escaped backslash before
    // "u" and a lone one after an escaped quote.
    const ProviderValue value = ProviderJson::parse(R"(["a\ud83d[b","\ude00","\ud83d\ude00","\\ud83d","\"\ud800"])");
    const QList<ProviderValue> texts = value.elements();
    EXPECT_EQ(texts.value(0).string(), QStringLiteral("a\uFFFD[b"));
    EXPECT_EQ(texts.value(1).string(), QStringLiteral("\uFFFD"));
    EXPECT_EQ(texts.value(2).string(), QString::fromUtf8("\xF0\x9F\x98\x80"));
    EXPECT_EQ(texts.value(3).string(), QStringLiteral("\\ud83d"));
    EXPECT_EQ(texts.value(4).string(), QStringLiteral("\"\uFFFD"));
    EXPECT_THROW(ProviderJson::parse(R"(["\q"])"), std::runtime_error);
}

TEST(ProviderJson, SyntaxErrorsThrow)
{
    // Empty input, HTML, trailing commas, a missing value and a leading UTF-8 BOM all throw.
    for (const char *body : {"", "<html>", "[1,]", "{\"a\":}", "\xef\xbb\xbf[1]"})
        EXPECT_THROW(ProviderJson::parse(body), std::runtime_error) << body;
}

TEST(ProviderJson, ObjectsKeepProviderOrderAndLastEqualKey)
{
    const ProviderValue value = ProviderJson::parse(R"({"b":1,"a":2,"c":{"k":1,"k":2}})");
    QStringList keys;
    for (const auto &member : value.members())
        keys << member.first;
    EXPECT_EQ(keys, QStringList({"b", "a", "c"}));
    // elements() of an object gives the member values in order, so index 1 is a's value.
    EXPECT_EQ(value.elements().value(1).integer(), 2);
    EXPECT_EQ(value["c"]["k"].integer(), 2);
    // Indexing a missing key or a non-object yields null, and chained indexing stays null.
    EXPECT_TRUE(value["missing"]["deeper"].isNull());
    EXPECT_TRUE(value["b"]["x"].isNull());
}

TEST(ProviderJson, QtFormAndWorkerDecoding)
{
    // Bodies over 200 000 bytes are decoded in a worker; 200 000 itself is not.
    EXPECT_FALSE(ProviderJson::decodesInWorker(200'000));
    EXPECT_TRUE(ProviderJson::decodesInWorker(200'001));
    QByteArray large = "[\"" + QByteArray(300'000, 'x') + "\",{\"k\":[true,null,1.5]}]";
    const ProviderValue parsed = awaitTask(ProviderJson::parseBody(large));
    EXPECT_EQ(parsed.elements().value(0).string().size(), 300'000);
    const QJsonValue decoded = parsed.toJsonValue();
    EXPECT_EQ(decoded.toArray().at(0).toString().size(), 300'000);
    EXPECT_EQ(decoded.toArray().at(1).toObject().value("k"), (QJsonArray{true, QJsonValue::Null, 1.5}));
    // A syntax error found in the worker still reaches the caller as std::runtime_error.
    EXPECT_THROW(awaitTask(ProviderJson::parseBody("[" + QByteArray(300'000, ' ') + "x]")), std::runtime_error);
}

TEST(ProviderJson, LookupAndVisitGiveWhatMembersAndElementsGive)
{
    constexpr std::array<std::string_view, 3> keys{"a", "b", "missing"};
    std::array<ProviderValue, 3> found;
    const ProviderValue first = ProviderJson::parse(R"({"b":"x","a":1,"b":"y"})");
    // Each found slot gets the value of its key, the last of equal keys winning, or null when
    // absent.
    first.lookup(keys, found);
    EXPECT_EQ(found[0].integer(), 1);
    EXPECT_EQ(found[1].string(), "y");
    EXPECT_TRUE(found[2].isNull());
    const ProviderValue kept = found[1];
    // The same found values serve another answer, and a non-object leaves them null.
    const ProviderValue second = ProviderJson::parse(R"({"missing":true,"a":"z"})");
    // Refilling the same slots clears entries the new answer lacks; the copy kept earlier keeps
    // its value.
    second.lookup(keys, found);
    EXPECT_EQ(found[0].string(), "z");
    EXPECT_TRUE(found[1].isNull());
    EXPECT_TRUE(found[2].boolean());
    EXPECT_EQ(kept.string(), "y");
    ProviderJson::parse("[1]").lookup(keys, found);
    EXPECT_TRUE(found[0].isNull() && found[1].isNull() && found[2].isNull());

    // An array, an object whose values count as elements, and a plain text must agree between
    // forEachElement, elements() and size().
    for (const char *body : {R"([1,"t",{"k":2},null])", R"({"p":1,"q":"t","p":3})", R"("text")"}) {
        const ProviderValue value = ProviderJson::parse(body);
        QList<ProviderValue> visited;
        value.forEachElement([&](const ProviderValue &element) { visited.append(element); });
        const QList<ProviderValue> elements = value.elements();
        ASSERT_EQ(visited.size(), elements.size()) << body;
        EXPECT_EQ(value.size(), elements.size()) << body;
        for (qsizetype i = 0; i < visited.size(); ++i)
            EXPECT_EQ(visited[i].toJsonValue(), elements[i].toJsonValue()) << body << i;
    }
}

namespace {

// The value written out with members in the provider's order and numbers with their type, so
// that two readings compare in every part.
std::string written(const ProviderValue &value)
{
    switch (value.type()) {
    case ProviderValue::Type::null:
        return "null";
    case ProviderValue::Type::boolean:
        return value.boolean() ? "true" : "false";
    case ProviderValue::Type::integer:
        return std::to_string(value.integer());
    case ProviderValue::Type::real:
        // The "r" suffix keeps a real apart from an integer of the same value, such as 7.0 and 7.
        return std::to_string(value.real()) + "r";
    case ProviderValue::Type::string:
        return '"' + value.string().toStdString() + '"';
    case ProviderValue::Type::array: {
        std::string text = "[";
        value.forEachElement([&text](const ProviderValue &element) { text += written(element) + ','; });
        return text + ']';
    }
    case ProviderValue::Type::object: {
        std::string text = "{";
        for (const auto &[key, member] : value.members())
            text += key.toStdString() + ':' + written(member) + ',';
        return text + '}';
    }
    }
    return {};
}

// Windows of a few bytes, so that a short body is read as the largest answers are.
const ProviderLimits tinyWindows[] = {{0, 1, 8}, {0, 2, 8}, {0, 6, 1}, {0, 20, 2}, {0, 64, 8}};

} // namespace

TEST(ProviderJson, BodyReadInWindowsGivesWhatTheWholeParseGives)
{
    const QByteArray bodies[] = {
        R"([{"a":1},{"b":[1,2,{"c":3}]},5,"t",null,true,1.5,{"d":{"e":[]}},[],{}])",
        R"({"js":{"data":[{"id":1,"name":"A"},{"id":2,"name":"B"}],"total_items":2},"text":"x"})",
        R"([[1,[2,3]],[4],[[5],[6]],{"k":[{"x":[1]},{"y":[2]}]}])",
        R"([{"k\"},{":"a,\"],[{"},{"x":"\\"},"],[","}]"])",
        " [ 1 ,\n{ \"a\" : 2 } ,\t[ ] ]\r\n",
        R"({"k":1,"m":[1,2,3,4,5,6,7,8],"k":2})",
        R"(["a\ud83d[b",{"\ude00":"\ud83d\ude00"}])",
        R"([18446744073709551616,{"n":-9223372036854775809},7,7.0])",
        "[\"a\xff\",{\"\xc3\":\"\xe2\x82\"},\"\xc3\xa7\"]",
        "[]",
        "{}",
        "[[[[[[[[[[1]]]]]]]]]]",
    };
    for (const QByteArray &body : bodies) {
        // The reference reading is taken with a 1 << 20 limit.
        const std::string whole = written(ProviderJson::parse(body, {1 << 20}));
        for (const ProviderLimits &limits : tinyWindows) {
            const ProviderValue windowed = ProviderJson::parse(body, limits);
            EXPECT_EQ(written(windowed), whole) << body.toStdString() << " window " << limits.windowBytes;
            // A windowed answer reports the whole body as held.
            EXPECT_EQ(windowed.heldBytes(), body.size()) << body.toStdString();
        }
    }
    const ProviderValue members = ProviderJson::parse(bodies[5], tinyWindows[0]);
    EXPECT_EQ(members["k"].integer(), 2); // the last of equal keys, in another window
    EXPECT_EQ(members["m"].size(), 8);
}

TEST(ProviderJson, BodyReadInWindowsRefusesWhatTheWholeParseRefuses)
{
    // Errors on which the whole parse and every window size must agree, some placed past where the
    // first small window ends.
    const QByteArray bodies[] = {
        "[1,]",
        "[1 2]",
        "[1,2",
        "{\"a\" 1}",
        "{\"a\":1,}",
        "[{\"a\":1},{\"b\":}]",
        "[1]x",
        "[1],[2]",
        "[1,2]]",
        "[\"abc]",
        "{1:2}",
        "[{\"a\":[1,2}]",
        "[\"\\q\"]",
        "[1e400]",
        "[-]",
        // Long enough for their windows to be cut at once.
        "[1,2,,3,4,5,6,7,8]",
        "[1,2,3,4,5,6,7,8,]",
        "[1,2,3,4,5,6,7,8 9]",
        "[{},{},{}{},{},{},{}]",
        QByteArray(1100, '[') + QByteArray(1100, ']'),
    };
    for (const QByteArray &body : bodies) {
        EXPECT_THROW(ProviderJson::parse(body, {1 << 20}), std::runtime_error) << body.left(40).toStdString();
        for (const ProviderLimits &limits : tinyWindows)
            EXPECT_THROW(ProviderJson::parse(body, limits), std::runtime_error)
                << body.left(40).toStdString() << " window " << limits.windowBytes;
    }
}

TEST(ProviderJson, RowsOfAWindowedListAreReadInOrderAndOutliveTheirWindows)
{
    // 500 objects, with a stray 5 before every seventh (i % 7 == 3), so row reading must skip
    // values that are not objects.
    QByteArray body = "[";
    for (int i = 0; i < 500; ++i)
        body += (i % 7 == 3 ? "5," : "") + QByteArray(R"({"id":)") + QByteArray::number(i) + R"(,"n":[)" +
                QByteArray::number(i) + "]},";
    // Turns the last comma into the closing bracket.
    body.back() = ']';
    QList<qint64> expected(500);
    std::iota(expected.begin(), expected.end(), 0);
    for (const ProviderLimits &limits : tinyWindows) {
        QList<ProviderValue> kept;
        QList<qint64> read;
        {
            // The answer is destroyed at the end of this block, so the kept rows are checked after
            // it is gone.
            const ProviderValue answer = ProviderJson::parse(body, limits);
            ASSERT_TRUE(answer.isLarge());
            answer.forEachObject([&kept](const ProviderValue &row) { kept.append(row); });
            // readObjects calls the function once per run of rows; the lists it returns, joined,
            // must give 0 to 499 in order.
            read = answer.readObjects<qint64>([](const ProviderRows &run) {
                QList<qint64> ids;
                run.forEachObject(
                    [&ids](const ProviderValue &row) { ids.append(row["n"].elements().value(0).integer()); });
                return ids;
            });
        }
        EXPECT_EQ(read, expected) << limits.windowBytes;
        ASSERT_EQ(kept.size(), 500);
        for (int i = 0; i < 500; ++i)
            EXPECT_EQ(kept[i]["id"].integer(), i);
    }
}
