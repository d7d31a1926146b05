/*
 * Shared bench helpers: reading inputs, timing work, summarising series, sampling memory and
 * processor time from getrusage, /proc and malloc, driving the event loop until a condition holds,
 * and printing one key=value line per case.
 */
#include "report.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <sys/resource.h>
#include <vector>

namespace zelto::bench {

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(2);
    }
    return file.readAll();
}

double medianMs(const std::function<void()> &work, int runs)
{
    work();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    // With an even count this takes the upper of the two middle times; for example, four runs take
    // index 2.
    return times[times.size() / 2];
}

Spread spreadOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    // Rounds share·(n−1) to the nearest index: with five sorted values q1, median and q3 are
    // indices 1, 2 and 3 (0.25·4+0.5 truncates to 1).
    const auto at = [&](double share) { return values[static_cast<size_t>(share * (values.size() - 1) + 0.5)]; };
    return {at(0.5), at(0.25), at(0.75), static_cast<qint64>(values.size())};
}

double peakMib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

double residentMib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

double heapInUseMib()
{
    const struct mallinfo2 info = mallinfo2();
    // uordblks counts the bytes handed out from the heap arenas and hblkhd those in mmap'ed
    // blocks; together, divided by 2^20, they give MiB.
    return double(info.uordblks + info.hblkhd) / (1 << 20);
}

bool runUntil(const std::function<bool()> &done, int boundMs)
{
    QTimer tick;
    // The 5 ms timer wakes processEvents even when no other event comes, so done() and the bound
    // are checked at least that often.
    tick.start(5);
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < boundMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return done();
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &time) { return double(time.tv_sec) + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void printCase(const CaseResult &r)
{
    std::printf("case=%s ms=%.2f mbps=%.1f peak_mib=%.1f entries=%lld", qPrintable(r.name), r.ms, r.mbps, r.peakMib,
                static_cast<long long>(r.entries));
    if (!r.peer.isEmpty())
        std::printf(" peer=%s peer_ms=%.2f peer_entries=%lld ratio=%.2f", qPrintable(r.peer), r.peerMs,
                    static_cast<long long>(r.peerEntries), r.ms > 0 ? r.peerMs / r.ms : 0.0);
    for (const auto &[name, value] : r.extra)
        std::printf(" %s=%.2f", qPrintable(name), value);
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace zelto::bench
