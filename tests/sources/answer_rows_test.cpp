#include "common/heap_peak.h"
#include "sources/json/provider_json.h"
#include "sources/mag/mag_replies.h"
#include "sources/xtream/xtream_rows.h"

#include <gtest/gtest.h>

using namespace zelto;
using namespace zelto::testing;

TEST(AnswerRows, RowsThatMakeNoRecordsCostNoMemory)
{
    // Millions of values that are no rows, or rows without an id: what the readers of panel and
    // portal answers keep and need is their records, none here, and the few windows of the answer
    // that each of their workers parses at a time, not a list as long as the answer (at least
    // 16 MiB for 2 million).
    const struct {
        const char *shape;
        QByteArray body;
    } answers[] = {
        {"values", "[" + QByteArray("0,").repeated(2 << 20) + "0]"},
        {"rows without members", "[" + QByteArray("{},").repeated(1 << 20) + "{}]"},
    };
    const struct {
        const char *reader;
        std::function<qsizetype(const ProviderValue &)> read;
    } readers[] = {
        {"allLive", [](const ProviderValue &answer) { return XtreamRows::allLive(answer, true).size(); }},
        {"allOf", [](const ProviderValue &answer) { return XtreamRows::allOf(Kind::movie, answer).size(); }},
        {"items", [](const ProviderValue &answer) { return XtreamRows::items(Kind::live, answer, "5").size(); }},
        {"categories", [](const ProviderValue &answer) { return XtreamRows::categories(answer).size(); }},
        {"portal channels",
         [](const ProviderValue &answer) { return MagReplies::channels(answer, "http://portal/c/").size(); }},
        {"portal movies",
         [](const ProviderValue &answer) { return MagReplies::movies(answer, "5", "http://portal/c/").movies.size(); }},
        {"portal categories", [](const ProviderValue &answer) { return MagReplies::categories(answer).size(); }},
    };
    for (const auto &answer : answers) {
        const ProviderValue parsed = ProviderJson::parse(answer.body);
        for (const auto &reader : readers) {
            qsizetype records = -1;
            const auto peak = heapPeakOf([&] { records = reader.read(parsed); });
            if (!peak)
                GTEST_SKIP() << heapNotCounted;
            EXPECT_LT(*peak, 12 << 20) << reader.reader << " of " << answer.shape;
            EXPECT_EQ(records, 0) << reader.reader << " of " << answer.shape;
        }
    }
}

TEST(AnswerRows, NothingIsKeptOfAnAnswerOnceDroppedOrRefused)
{
    // Larger than any other answer of these tests, so that nothing kept from an earlier one
    // could hide what this one leaves.
    constexpr qsizetype size = 8 << 20;
    const QByteArray rows = R"({"stream_id":1,"name":"Channel"},)";
    const QByteArray list = "[" + rows.repeated(size / rows.size()) + R"({"stream_id":2}])";
    const struct {
        const char *shape;
        QByteArray body;
    } answers[] = {
        {"list", list},
        {"text", "\"" + QByteArray(size, 'x') + "\""},
        {"row with a long text", R"([{"name":")" + QByteArray(size, 'x') + "\"}]"},
        {"unclosed list", list.chopped(1)},
        {"list broken at its end", list.chopped(1) + "x]"},
        {"malformed UTF-8", "\"" + QByteArray(size, 'x') + "\xff\""},
    };
    for (const auto &answer : answers) {
        const auto kept = heapKeptBy([&] {
            try {
                ProviderJson::parse(answer.body).size();
            } catch (const std::runtime_error &) {
            }
        });
        if (!kept)
            GTEST_SKIP() << heapNotCounted;
        EXPECT_LT(*kept, 2 << 20) << answer.shape;
    }
}
