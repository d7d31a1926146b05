// Playlist to index and guide to kept entries, beside the npm parsers on the same files.
//
//   bench_playlists [--peers DIR] FILE...
//
// Every FILE is a playlist (it begins with "#EXTM3U" or "#EXTINF") or an XMLTV guide, plain or
// gzip; a guide whose gzip is damaged or cut off counts as the empty guide the source makes of
// it. Each case runs in a process of its own, so that its peak memory is its own; DIR holds
// node_modules with the peers and peer_runner.mjs (bench_playlists.sh writes both). Each peer
// runs once per file and also gets a line of its own ("case=<file>/<peer>") with its peak memory.
#include "report.h"
#include "sources/m3u/index.h"
#include "sources/m3u/m3u_catalog.h"
#include "sources/xmltv/parse.h"
#include "sources/xmltv/xmltv_gzip.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <cstdio>
#include <functional>
#include <limits>
#include <malloc.h>

using namespace zelto;

namespace {

// The time window the source keeps: 3 hours back, 14 hours ahead.
constexpr qint64 windowBackMs = 10800LL * 1000;
constexpr qint64 windowAheadMs = 50400LL * 1000;
const XmltvWindow everything{std::numeric_limits<qint64>::min() / 2, std::numeric_limits<qint64>::max() / 2};

bool isPlaylist(const QByteArray &bytes)
{
    const QByteArray start = bytes.left(1024);
    return start.contains("#EXTM3U") || start.contains("#EXTINF");
}

// Case names of a file, and the peers that parse the same file.
QStringList casesOf(const QByteArray &bytes)
{
    if (isPlaylist(bytes))
        return {QStringLiteral("m3u_index")};
    const QString suffix = XmltvGzip::isGzip({bytes.constData(), size_t(bytes.size())}) ? "_gz" : "";
    return {"xmltv_window" + suffix, "xmltv_all" + suffix};
}

QStringList peersOf(const QByteArray &bytes)
{
    if (isPlaylist(bytes))
        return {QStringLiteral("iptv-playlist-parser"), QStringLiteral("@iptv/playlist")};
    return {QStringLiteral("@iptv/xmltv"), QStringLiteral("epg-parser")};
}

qint64 entriesOf(const M3uIndex &index)
{
    return index.byKind(Kind::live).size() + index.byKind(Kind::movie).size() + index.episodeCount();
}

// A guide as the source reads it: damaged, cut-off or oversized gzip gives an empty guide.
XmltvGuide guideOf(const QByteArray &document, XmltvWindow window)
{
    try {
        return parseXmltv(document, {}, window, M3uCatalog::guideTextCap);
    } catch (const XmltvGzipError &) {
        return {};
    }
}

// The middle of the guide's time span, where its viewer would be; 0 for a guide without entries.
qint64 middleOf(const QByteArray &document)
{
    qint64 first = std::numeric_limits<qint64>::max();
    qint64 last = std::numeric_limits<qint64>::min();
    const XmltvGuide guide = guideOf(document, everything);
    for (const QString &channel : guide.channelIds()) {
        for (const XmltvProgramme &entry : guide.entriesOf(channel)) {
            first = std::min(first, entry.startMs);
            last = std::max(last, entry.stopMs);
        }
    }
    return first <= last ? first + (last - first) / 2 : 0;
}

// Freed memory stays with this process from one run to the next, as it stays in the peers' heaps.
// Left to itself, glibc hands the index of a playlist of a few megabytes back to the kernel after
// each run and the next run pays for every page again (on a shared virtual machine, most of its
// time), while a larger playlist keeps its pages because its larger temporaries raise glibc's own
// thresholds. The first run, on fresh pages, is reported beside the median as first_ms.
void keepFreedMemory()
{
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
}

// One case in this process: the line with our time, throughput, peak memory and entries. A
// window case keeps what a viewer at nowMs would see.
void runOne(const QString &name, const QString &path, qint64 nowMs)
{
    const QByteArray bytes = bench::fileContents(path);
    bench::CaseResult result;
    result.name = name;
    std::function<void()> work;
    if (name == QLatin1String("m3u_index")) {
        work = [&] { result.entries = entriesOf(*M3uIndex::build(bytes)); };
    } else {
        const XmltvWindow window = name.startsWith(QLatin1String("xmltv_window"))
                                       ? XmltvWindow{nowMs - windowBackMs, nowMs + windowAheadMs}
                                       : everything;
        work = [&, window] { result.entries = guideOf(bytes, window).entryCount(); };
    }
    QElapsedTimer first;
    first.start();
    work();
    result.extra.append({QStringLiteral("first_ms"), first.nsecsElapsed() / 1e6});
    result.ms = bench::medianMs(work);
    result.mbps = bytes.size() / 1e6 / (result.ms / 1e3);
    result.peakMib = bench::peakMib();
    bench::printCase(result);
}

// "key=value key=value" as printed by printCase or the peer runner.
QHash<QString, QString> fieldsOf(const QByteArray &line)
{
    QHash<QString, QString> fields;
    for (const QByteArray &pair : line.trimmed().split(' ')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals > 0)
            fields.insert(QString::fromUtf8(pair.left(equals)), QString::fromUtf8(pair.mid(equals + 1)));
    }
    return fields;
}

QHash<QString, QString> runProcess(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s %s failed\n", qPrintable(program), qPrintable(arguments.join(' ')));
        return {};
    }
    return fieldsOf(process.readAllStandardOutput());
}

bench::CaseResult resultOf(const QString &name, const QHash<QString, QString> &fields)
{
    bench::CaseResult result;
    result.name = name;
    result.ms = fields.value("ms").toDouble();
    result.mbps = fields.value("mbps").toDouble();
    result.peakMib = fields.value("peak_mib").toDouble();
    result.entries = fields.value("entries").toLongLong();
    if (fields.contains("first_ms"))
        result.extra.append({QStringLiteral("first_ms"), fields.value("first_ms").toDouble()});
    return result;
}

// Only the start of the file: a child inherits its parent's peak memory as its own.
QByteArray startOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(1024) : QByteArray();
}

// The peers' results on a file, each peer run once for all our cases of the file.
QList<bench::CaseResult> peersOn(const QString &file, const QByteArray &start, const QString &peersDir)
{
    QList<bench::CaseResult> results;
    if (peersDir.isEmpty())
        return results;
    for (const QString &peer : peersOf(start)) {
        const auto fields = runProcess(QStringLiteral("node"),
                                       {"--max-old-space-size=16384", peersDir + "/peer_runner.mjs", peer, file});
        if (fields.isEmpty())
            continue;
        bench::CaseResult result = resultOf(peer, fields);
        result.mbps = QFileInfo(file).size() / 1e6 / (result.ms / 1e3);
        results.append(result);
    }
    return results;
}

void compare(const QString &self, const QString &file, const QString &peersDir)
{
    const QByteArray start = startOf(file);
    const QString now = isPlaylist(start) ? QStringLiteral("0") : runProcess(self, {"--middle", file}).value("now");
    const QList<bench::CaseResult> peers = peersOn(file, start, peersDir);
    for (const QString &name : casesOf(start)) {
        const auto ours = runProcess(self, {"--one", name, file, now});
        if (ours.isEmpty())
            continue;
        const bench::CaseResult result = resultOf(name, ours);
        if (peers.isEmpty())
            bench::printCase(result);
        for (const bench::CaseResult &peer : peers) {
            bench::CaseResult side = result;
            side.peer = peer.name;
            side.peerMs = peer.ms;
            side.peerEntries = peer.entries;
            bench::printCase(side);
        }
    }
    for (const bench::CaseResult &peer : peers) {
        bench::CaseResult line = peer;
        line.name = QFileInfo(file).fileName() + '/' + peer.name;
        bench::printCase(line);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.size() == 2 && arguments[0] == QLatin1String("--middle")) {
        std::printf("now=%lld\n", static_cast<long long>(middleOf(bench::fileContents(arguments[1]))));
        return 0;
    }
    if (arguments.size() == 4 && arguments[0] == QLatin1String("--one")) {
        keepFreedMemory();
        runOne(arguments[1], arguments[2], arguments[3].toLongLong());
        return 0;
    }
    QString peersDir;
    if (arguments.size() >= 2 && arguments[0] == QLatin1String("--peers")) {
        peersDir = arguments[1];
        arguments = arguments.mid(2);
    }
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: bench_playlists [--peers DIR] FILE...\n");
        return 2;
    }
    for (const QString &file : arguments)
        compare(app.applicationFilePath(), file, peersDir);
    return 0;
}
