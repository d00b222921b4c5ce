#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace corvanta {

class ReaderTransport;

inline constexpr int kMaxScannedPorts = 50;

// A port the scan probes: its COM number and the device its entry names.
struct ScanCandidate {
    int number = 0;
    QString device;
};

// The serial devices of this machine (USB adapters, ACM devices, built-in
// ports), as Qt lists them.
QStringList machineSerialDevices();

// The port folder's comN entries (N = 1 to 50), the built-in ports
// /dev/ttyS(N-1) among machineDevices that COMN reaches without an entry, and,
// for each other device that nothing names yet, a new comN entry with the
// lowest N that neither an entry nor a built-in port answers to, the way
// Windows numbers a newly plugged serial adapter; in COM order. A device that
// cannot be given an entry is left out.
QList<ScanCandidate> scanCandidates(const QString& portFolder, const QStringList& machineDevices);

struct ScanOutcome {
    int selected = -1;  // index of the candidate to select; -1 for none
    int readerPort = 0; // the number the reader label shows; 0 leaves it empty
};

// Probes every candidate once, in order. A candidate whose probe drew two
// bytes or more becomes the selection; the label shows only what the last
// probe found, so an answering port followed by a silent one leaves it empty.
ScanOutcome scanForReader(ReaderTransport& port, const QList<ScanCandidate>& candidates);

} // namespace corvanta
