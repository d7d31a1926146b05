#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <vector>

namespace zelto::bench {

// The whole of an input file; the program ends with status 2 when it cannot be read.
QByteArray fileContents(const QString &path);
// Median wall time in ms of five runs of work (after one warm-up run).
double medianMs(const std::function<void()> &work, int runs = 5);
// The median of a series and its quartiles, the middle half's bounds (zeros when empty).
struct Spread {
    double median = 0;
    double q1 = 0;
    double q3 = 0;
    qint64 count = 0;
};
Spread spreadOf(std::vector<double> values);
// Peak resident memory of this process so far, in MiB.
double peakMib();
// Runs the event loop until done() holds or boundMs have passed; whether it holds.
bool runUntil(const std::function<bool()> &done, int boundMs);
// Resident memory of this process now, in MiB.
double residentMib();
// The heap in use, what malloc handed out and has not had back, in MiB.
double heapInUseMib();
// Processor time this process has used so far, user and system, in seconds.
double cpuSeconds();

struct CaseResult {
    QString name;
    double ms = 0;
    double mbps = 0;
    double peakMib = 0;
    qint64 entries = 0;
    QString peer; // empty when there is no side-by-side peer
    double peerMs = 0;
    qint64 peerEntries = 0;
    // Further figures of the case, printed as name=value in this order.
    QList<QPair<QString, double>> extra;
};

// One line per case: case=<name> ms=… mbps=… peak_mib=… entries=… [peer=… peer_ms=… peer_entries=… ratio=…]
// [extra figures…]
void printCase(const CaseResult &result);

} // namespace zelto::bench
