#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace zelto::bench {

// The whole of an input file; the program ends with status 2 when it cannot be read.
QByteArray fileContents(const QString &path);
// Median wall time in ms of five runs of work (after one warm-up run).
double medianMs(const std::function<void()> &work, int runs = 5);
// Peak resident memory of this process so far, in MiB.
double peakMib();
// Resident memory of this process now, in MiB.
double residentMib();

struct CaseResult {
    QString name;
    double ms = 0;
    double mbps = 0;
    double peakMib = 0;
    qint64 entries = 0;
    QString peer; // empty when there is no side-by-side peer
    double peerMs = 0;
    qint64 peerEntries = 0;
};

// One line per case: case=<name> ms=… mbps=… peak_mib=… entries=… [peer=… peer_ms=… peer_entries=… ratio=…]
void printCase(const CaseResult &result);

} // namespace zelto::bench
