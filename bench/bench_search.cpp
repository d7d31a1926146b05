// The search screen's index over a line of 100,000 movies and series: folding every title
// into the index (as the worker does, kind by kind) and one keystroke's match over it.
//
//   bench_search <get_vod_streams.json>
//
// The answer's first 60 % are the movies, the rest are listed again as series.

#include "report.h"
#include "screens/search/search_index.h"
#include "sources/json/provider_json.h"
#include "sources/xtream/xtream_rows.h"

#include <QCoreApplication>
#include <cstdio>
#include <memory>

using namespace zelto;

namespace {

struct Line {
    QList<Item> movies;
    QList<Item> series;
    qsizetype bytes = 0; // of the names, as UTF-16
};

Line lineOf(const QString &path)
{
    const QList<Item> titles = XtreamRows::allOf(Kind::movie, ProviderJson::parse(bench::fileContents(path)));
    Line line;
    const qsizetype movieCount = titles.size() * 6 / 10;
    for (qsizetype at = 0; at < titles.size(); ++at) {
        Item title = titles.at(at);
        line.bytes += title.name.size() * 2;
        if (at < movieCount) {
            line.movies.append(title);
        } else {
            title.kind = Kind::series;
            line.series.append(title);
        }
    }
    return line;
}

SearchIndex indexOf(const Line &line)
{
    SearchIndex index;
    index.append(std::make_shared<const SearchNames>(line.movies));
    index.append(std::make_shared<const SearchNames>(line.series));
    return index;
}

void indexCase(const Line &line)
{
    qsizetype entries = 0;
    const double ms = bench::medianMs([&] { entries = indexOf(line).size(); });
    bench::printCase(
        {QStringLiteral("search_index_build"), ms, line.bytes / 1e6 / (ms / 1000), bench::peakMib(), entries});
}

// Two letters find the most titles; a longer word, two words and a word found nowhere scan
// the whole index.
void keystrokeCases(const Line &line)
{
    const SearchIndex index = indexOf(line);
    const std::pair<const char *, QString> queries[] = {
        {"search_keystroke_two_letters", QStringLiteral("tv")},    {"search_keystroke_word", QStringLiteral("show")},
        {"search_keystroke_two_words", QStringLiteral("tv show")}, {"search_keystroke_turkish", QStringLiteral("ŞİFA")},
        {"search_keystroke_no_hit", QStringLiteral("zqxj")},
    };
    for (const auto &[name, query] : queries) {
        qsizetype hits = 0;
        const double ms = bench::medianMs([&] { hits = index.match(query, 150).size(); }, 21);
        bench::printCase({QString::fromLatin1(name), ms, line.bytes / 1e6 / (ms / 1000), bench::peakMib(), hits});
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_search <get_vod_streams.json>\n");
        return 2;
    }
    const Line line = lineOf(QString::fromLocal8Bit(argv[1]));
    indexCase(line);
    keystrokeCases(line);
    return 0;
}
