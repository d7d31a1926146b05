// The live list over an M3U line (its first 100,000 channels): the time to show its channels, to fold their names off
// the UI thread (with the longest stall of the UI loop meanwhile), and to answer one keystroke
// of the filter.
//
//   bench_live <playlist.m3u>
//
// The keystrokes type a channel name one letter at a time, then a text no channel holds.

#include "report.h"
#include "screens/channels/channel_list_model.h"
#include "screens/channels/channel_name_index.h"
#include "sources/m3u/index.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <cstdio>

using namespace zelto;

namespace {

constexpr qsizetype maxChannels = 100000;

void showCase(const QList<Item> &channels)
{
    const double ms = bench::medianMs([&] {
        ChannelListModel model;
        model.setChannels(channels);
    });
    bench::printCase({QStringLiteral("live_list_show"), ms, 0, bench::peakMib(), channels.size()});
}

// Folds the names on a worker, as the list does, while a timer on the UI loop records the
// longest gap between its ticks.
void foldCase(const QList<Item> &channels)
{
    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    QTimer ticks;
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
    });
    clock.start();
    ticks.start();
    QFuture<std::shared_ptr<const ChannelNameIndex>> folding =
        QtConcurrent::run([&channels] { return std::make_shared<const ChannelNameIndex>(channels); });
    while (!folding.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const double ms = double(clock.elapsed());
    bench::printCase({QStringLiteral("live_list_fold"), ms, 0, bench::peakMib(), channels.size()});
    bench::printCase(
        {QStringLiteral("live_list_fold_longest_ui_gap"), double(longestGap), 0, bench::peakMib(), channels.size()});
}

void keystrokeCase(const QList<Item> &channels)
{
    ChannelListModel model;
    model.setChannels(channels);
    model.setNameIndex(std::make_shared<const ChannelNameIndex>(channels));
    const QString word = QStringLiteral("show t");
    QStringList queries;
    for (qsizetype typed = 1; typed <= word.size(); ++typed)
        queries.append(word.left(typed));
    queries.append(QStringLiteral("zzqx"));
    qsizetype listed = 0;
    const double ms = bench::medianMs([&] {
        for (const QString &query : queries) {
            model.setQuery(query);
            listed += model.count();
        }
        model.setQuery(QString());
    });
    bench::printCase(
        {QStringLiteral("live_list_keystroke"), ms / double(queries.size() + 1), 0, bench::peakMib(), channels.size()});
    std::fprintf(stderr, "live list: %lld rows listed over the keystrokes\n", static_cast<long long>(listed));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_live <playlist.m3u>\n");
        return 2;
    }
    QList<Item> channels = M3uIndex::build(bench::fileContents(args.at(1)))->byKind(Kind::live);
    if (channels.isEmpty()) {
        std::fprintf(stderr, "%s holds no channels\n", qPrintable(args.at(1)));
        return 2;
    }
    // A larger line is cut, so that the cases of different lines compare.
    channels.resize(std::min(channels.size(), maxChannels));
    showCase(channels);
    foldCase(channels);
    keystrokeCase(channels);
    return 0;
}
