// The state's derived lists over large inputs: the top channels of a line with many channels,
// and the picks for a profile from large categories.
//
//   bench_state <get_live_streams.json> [get_vod_streams.json]
//
// The groups of most watched channels are made from every 500th channel's key (200 groups of
// two keys, 100,000 channels). The picks take three categories of the movie answer.

#include "report.h"
#include "sources/catalog.h"
#include "sources/json/provider_json.h"
#include "sources/xtream/xtream_rows.h"
#include "state/recommendations.h"
#include "state/top_channel_picker.h"

#include <QCoreApplication>
#include <cstdio>

using namespace zelto;

namespace {

constexpr qsizetype channelCount = 100000;
constexpr qsizetype groupCount = 200;

QList<Item> rowsOf(const QString &path, bool live)
{
    const ProviderValue answer = ProviderJson::parse(bench::fileContents(path));
    return live ? XtreamRows::allLive(answer, true) : XtreamRows::allOf(Kind::movie, answer);
}

QList<QStringList> groupsOf(const QList<Item> &channels)
{
    const qsizetype step = channels.size() / groupCount;
    QList<QStringList> groups;
    for (qsizetype g = 0; g < groupCount; ++g) {
        const qsizetype at = g * step;
        groups.append({Catalog::chKey(channels.at(at).name), Catalog::chKey(channels.at(at + step / 2).name)});
    }
    return groups;
}

// Category titles in the forms panels use, some Turkish, some foreign.
QHash<QString, QString> titlesOf(const QList<Item> &channels)
{
    static const QStringList forms{"TR | Ulusal",
                                   "TR | Spor",
                                   "UK | Entertainment",
                                   "DE | Allgemein",
                                   "Kids, Family & Fun",
                                   "Music",
                                   QString::fromUtf8("Türk Sinema")};
    QHash<QString, QString> titles;
    for (const Item &channel : channels)
        titles.insert(channel.category, forms.at(channel.category.toInt() % forms.size()));
    return titles;
}

void topChannelsCase(const QList<Item> &channels)
{
    const QList<QStringList> groups = groupsOf(channels);
    const QHash<QString, QString> titles = titlesOf(channels);
    qsizetype bytes = 0;
    for (const Item &channel : channels)
        bytes += channel.name.size() * 2;
    qsizetype chosen = 0;
    const double ms = bench::medianMs([&] { chosen = TopChannelPicker::pick(groups, channels, titles).size(); });
    bench::printCase({QStringLiteral("top_channels_100000_200_groups"), ms, bytes / 1e6 / (ms / 1000), bench::peakMib(),
                      channels.size()});
    std::fprintf(stderr, "top channels: %lld of %lld groups found\n", static_cast<long long>(chosen),
                 static_cast<long long>(groups.size()));
}

void picksCase(const QList<Item> &movies)
{
    // Three categories of a third of the movies each, as a provider with few big categories has.
    QList<Recommendations::Candidates> lists(3, Recommendations::Candidates{QStringLiteral("vod"), {}});
    for (qsizetype i = 0; i < movies.size(); ++i)
        lists[i % 3].items.append(movies.at(i));
    QSet<QString> watched;
    for (qsizetype i = 0; i < 60 && i < movies.size(); ++i)
        watched.insert(QStringLiteral("vod:") + QString::number(movies.at(i).id));
    qsizetype picked = 0;
    const double ms = bench::medianMs([&] { picked = Recommendations::picksOf(lists, watched).size(); });
    bench::printCase({QStringLiteral("for_you_picks_3_categories"), ms, 0, bench::peakMib(), movies.size()});
    std::fprintf(stderr, "for you: %lld picks\n", static_cast<long long>(picked));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_state <live.json> [vod.json]\n");
        return 2;
    }
    QList<Item> channels = rowsOf(args.at(1), true);
    if (channels.size() < channelCount) {
        std::fprintf(stderr, "%s holds fewer than %lld channels\n", qPrintable(args.at(1)),
                     static_cast<long long>(channelCount));
        return 2;
    }
    channels.resize(channelCount);
    topChannelsCase(channels);
    if (args.size() > 2)
        picksCase(rowsOf(args.at(2), false));
    return 0;
}
