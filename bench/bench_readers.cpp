// Every reader of outside input on the inputs a provider can send by mistake or on purpose:
// what each costs in time and memory, beside the size of its input and of what it keeps.
//
//   bench_readers [--limit-mib N] FILE...
//
// Each line gives the case's time, its peak memory, and of that peak what lies over the input
// and what the source keeps of the records when the reader is done (the rest of what lies over
// the input is the reader's own need while it reads).
//
// Each FILE is an input of bench/gen_pathological.py, named after its shape ("m3u-line.m3u",
// "xmltv-unclosed.xml.gz", "json-values.json"); the name's first part says which readers take
// it: m3u the playlist reader, xmltv the guide reader (plain or gzip), json the readers of panel
// answers, portal answers and the service's replies. Each case runs once in a process of its own,
// so that its peak memory is its own, with at most N MiB of address space (default 3072): a
// reader that needs more fails there instead of taking the machine down (0: no limit).
#include "report.h"
#include "service/readers.h"
#include "service/reply.h"
#include "service/zelto_api.h"
#include "sources/catalog_error.h"
#include "sources/json/provider_json.h"
#include "sources/m3u/index.h"
#include "sources/m3u/m3u_catalog.h"
#include "sources/mag/mag_replies.h"
#include "sources/xmltv/parse.h"
#include "sources/xmltv/xmltv_gzip.h"
#include "sources/xtream/xtream_rows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <sys/resource.h>
#include <utility>

using namespace zelto;

namespace {

const XmltvWindow everything{std::numeric_limits<qint64>::min() / 2, std::numeric_limits<qint64>::max() / 2};

// What a reader made of an input: its records, counted, and what the source keeps of them,
// held until the figures are taken.
struct Outcome {
    qint64 records = 0;
    std::shared_ptr<const void> kept;
};
using Reader = std::function<Outcome(const QByteArray &)>;

// records is counted by the caller before value is moved here: the order in which a call's
// arguments are made is the compiler's.
template <typename T> Outcome keep(qint64 records, T value)
{
    return {records, std::make_shared<const T>(std::move(value))};
}

// A playlist past the most entries a source takes is refused with no records.
Outcome playlist(const QByteArray &bytes)
{
    try {
        std::shared_ptr<const M3uIndex> index = M3uIndex::build(bytes);
        const qint64 records =
            index->byKind(Kind::live).size() + index->byKind(Kind::movie).size() + index->episodeCount();
        return {records, std::move(index)};
    } catch (const CatalogError &) {
        return {};
    }
}

// As the source reads a guide: damaged, cut-off or oversized gzip gives an empty guide.
Outcome guide(const QByteArray &bytes)
{
    try {
        XmltvGuide read = parseXmltv(bytes, {}, everything, M3uCatalog::guideTextCap);
        const qint64 entries = read.entryCount();
        return keep(entries, std::move(read));
    } catch (const XmltvGzipError &) {
        return {};
    }
}

// A body that is no JSON fails each of these as it fails the source: with no records. The
// sources keep a panel's or portal's decoded answer beside the items made of it.
Outcome panelAnswer(const QByteArray &bytes)
{
    try {
        const ProviderValue answer = ProviderJson::parse(bytes);
        QList<Item> items = XtreamRows::allLive(answer, true);
        const qint64 records = items.size();
        return keep(records, std::make_pair(answer, std::move(items)));
    } catch (const std::exception &) {
        return {};
    }
}

Outcome portalAnswer(const QByteArray &bytes)
{
    try {
        const ProviderValue answer = ProviderJson::parse(bytes);
        QList<MagReplies::Stream> channels = MagReplies::channels(answer, QStringLiteral("http://portal/c/"));
        const qint64 records = channels.size();
        return keep(records, std::make_pair(answer, std::move(channels)));
    } catch (const std::exception &) {
        return {};
    }
}

// A body past the service's reply cap is refused by the transport before it is read.
Outcome serviceReply(const QByteArray &bytes)
{
    if (bytes.size() > ZeltoApi::replyCap)
        return {};
    HttpResponse response;
    response.status = 200;
    response.body = bytes;
    try {
        ProfileList list = read::profileList(reply::accepted(response));
        const qint64 records = list.profiles.size();
        return keep(records, std::move(list));
    } catch (const std::exception &) {
        return {};
    }
}

QList<QPair<QString, Reader>> readersOf(const QString &file)
{
    const QString shape = QFileInfo(file).fileName();
    if (shape.startsWith(QLatin1String("m3u")))
        return {{QStringLiteral("m3u"), playlist}};
    if (shape.startsWith(QLatin1String("xmltv")))
        return {{QStringLiteral("xmltv"), guide}};
    if (shape.startsWith(QLatin1String("json")))
        return {{QStringLiteral("xtream"), panelAnswer},
                {QStringLiteral("mag"), portalAnswer},
                {QStringLiteral("service"), serviceReply}};
    return {};
}

// 0: no limit.
void limitAddressSpace(qint64 mib)
{
    if (mib <= 0)
        return;
    const rlimit limit{rlim_t(mib) << 20, rlim_t(mib) << 20};
    setrlimit(RLIMIT_AS, &limit);
}

// One case in this process: the input read, the reader run once, what it kept still held.
void runOne(const QString &reader, const QString &file)
{
    Reader read;
    for (const auto &[name, candidate] : readersOf(file))
        if (name == reader)
            read = candidate;
    if (!read)
        std::exit(2);
    const QByteArray bytes = bench::fileContents(file);
    const double residentBefore = bench::residentMib();
    const double heldBefore = bench::heapInUseMib();
    QElapsedTimer timer;
    timer.start();
    bench::CaseResult result;
    result.name = reader + '/' + QFileInfo(file).fileName();
    const Outcome outcome = read(bytes);
    result.ms = timer.nsecsElapsed() / 1e6;
    result.entries = outcome.records;
    result.mbps = bytes.size() / 1e6 / (result.ms / 1e3);
    result.peakMib = bench::peakMib();
    result.extra.append({QStringLiteral("input_mib"), bytes.size() / double(1 << 20)});
    result.extra.append({QStringLiteral("over_input_mib"), result.peakMib - residentBefore});
    result.extra.append({QStringLiteral("kept_mib"), bench::heapInUseMib() - heldBefore});
    bench::printCase(result);
}

// Whether the case ran to its end.
bool runInChild(const QString &self, const QString &reader, const QString &file, qint64 limitMib)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(self, {"--one", reader, file, QString::number(limitMib)});
    process.waitForFinished(-1);
    const bool ran = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ran)
        std::printf("case=%s/%s failed=%s limit_mib=%lld\n", qPrintable(reader), qPrintable(QFileInfo(file).fileName()),
                    process.exitStatus() == QProcess::NormalExit ? "exit" : "crash", static_cast<long long>(limitMib));
    std::fflush(stdout);
    return ran;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.size() == 4 && arguments[0] == QLatin1String("--one")) {
        limitAddressSpace(arguments[3].toLongLong());
        runOne(arguments[1], arguments[2]);
        return 0;
    }
    qint64 limitMib = 3072;
    if (arguments.size() >= 2 && arguments[0] == QLatin1String("--limit-mib")) {
        limitMib = arguments[1].toLongLong();
        arguments = arguments.mid(2);
    }
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: bench_readers [--limit-mib N] FILE...\n");
        return 2;
    }
    bool allRan = true;
    for (const QString &file : arguments) {
        const auto readers = readersOf(file);
        if (readers.isEmpty())
            std::fprintf(stderr, "%s: no reader takes this shape\n", qPrintable(file));
        for (const auto &[name, read] : readers)
            allRan = runInChild(app.applicationFilePath(), name, file, limitMib) && allRan;
    }
    return allRan ? 0 : 1;
}
