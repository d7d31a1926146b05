// Decoding and converting a large Xtream Codes live-stream answer, and the channel matching key.
//
//   bench_catalog [--peer-ms MS --peer-entries N] <get_live_streams.json> [names.txt]
//
// Without names.txt the channel names of the answer are used (the first 100,000). The peer
// figures (node's JSON.parse of the same body) come from bench_catalog.sh.

#include "report.h"
#include "sources/catalog.h"
#include "sources/json/provider_json.h"
#include "sources/xtream/xtream_rows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>
#include <malloc.h>
#include <vector>

using namespace zelto;

namespace {

constexpr qsizetype nameCount = 100000;

struct Options {
    QString bodyPath;
    QString namesPath;
    double peerMs = 0;
    qint64 peerEntries = 0;
};

Options optionsOf(const QStringList &args)
{
    Options options;
    QStringList paths;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--peer-ms") && i + 1 < args.size())
            options.peerMs = args[++i].toDouble();
        else if (args[i] == QLatin1String("--peer-entries") && i + 1 < args.size())
            options.peerEntries = args[++i].toLongLong();
        else
            paths << args[i];
    }
    options.bodyPath = paths.value(0);
    options.namesPath = paths.value(1);
    return options;
}

// The answer decoded into its channels, as a source does, once to warm up and then five times:
// each run is timed up to its records, which it lets go only after (and the heap has them back
// before the next run), so that the time is that of the decoding and not of the freeing.
// Beside the time: the body, the memory the records keep, and the peak over what the process
// held before it read the body.
void decodeCase(const QByteArray &body, const Options &options, double startMib)
{
    const auto decoded = [&body] {
        return XtreamRows::allLive(ProviderJson::parse(body), Catalog::adultVisible(false));
    };
    std::vector<double> times;
    for (int run = 0; run <= 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        QList<Item> items = decoded();
        if (run > 0)
            times.push_back(timer.nsecsElapsed() / 1e6);
        items = {};
        malloc_trim(0); // the freeing done before the next run
    }
    const double heapBefore = bench::heapInUseMib();
    const QList<Item> items = decoded();
    const double recordsMib = bench::heapInUseMib() - heapBefore;
    const double ms = bench::spreadOf(times).median;
    bench::CaseResult result{QStringLiteral("xtream_live_decode_items"), ms, body.size() / 1e6 / (ms / 1000),
                             bench::peakMib(), items.size()};
    if (options.peerMs > 0) {
        result.peer = QStringLiteral("node_json_parse");
        result.peerMs = options.peerMs;
        result.peerEntries = options.peerEntries;
    }
    result.extra = {{QStringLiteral("body_mib"), body.size() / double(1 << 20)},
                    {QStringLiteral("records_mib"), recordsMib},
                    {QStringLiteral("peak_over_start_mib"), result.peakMib - startMib}};
    bench::printCase(result);
}

QStringList namesOf(const QByteArray &body, const Options &options)
{
    if (!options.namesPath.isEmpty())
        return QString::fromUtf8(bench::fileContents(options.namesPath)).split(u'\n', Qt::SkipEmptyParts);
    QStringList names;
    for (const Item &item : XtreamRows::allLive(ProviderJson::parse(body), true)) {
        if (names.size() == nameCount)
            break;
        names << item.name;
    }
    return names;
}

void channelKeyCase(const QStringList &names)
{
    qsizetype bytes = 0;
    for (const QString &name : names)
        bytes += name.toUtf8().size();
    qsizetype keys = 0;
    const double ms = bench::medianMs([&] {
        keys = 0;
        for (const QString &name : names)
            keys += Catalog::chKey(name).isEmpty() ? 0 : 1;
    });
    bench::printCase({QStringLiteral("chkey_names"), ms, bytes / 1e6 / (ms / 1000), bench::peakMib(), names.size()});
    std::fprintf(stderr, "chkey: %.3f us a name (%lld non-empty keys)\n", ms * 1000 / qMax<qsizetype>(1, names.size()),
                 static_cast<long long>(keys));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Options options = optionsOf(app.arguments());
    if (options.bodyPath.isEmpty()) {
        std::fprintf(stderr, "usage: bench_catalog [--peer-ms MS --peer-entries N] <live.json> [names.txt]\n");
        return 2;
    }
    const double startMib = bench::residentMib();
    const QByteArray body = bench::fileContents(options.bodyPath);
    decodeCase(body, options, startMib);
    channelKeyCase(namesOf(body, options));
    return 0;
}
