/*
 * Builds the list of serial ports the reader scan tries, each a COM number paired with a device,
 * and probes them. scanCandidates works in three passes that share the named devices and taken
 * numbers: existing comN entries, then built-in ttyS ports that already answer to their number,
 * then new links for the remaining devices. Each pass skips taken numbers, so the numbers in the
 * result are distinct.
 */
#include "core/desk/port_scan.h"

#include "core/reader/reader_commands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <algorithm>

namespace corvanta {

namespace {

QString entryPath(const QString& portFolder, int number) {
    return QDir(portFolder).filePath(QStringLiteral("com%1").arg(number));
}

bool entryExists(const QString& path) {
    const QFileInfo entry(path);
    // A link whose target is gone does not exist to QFileInfo, so it is counted as well and its
    // number stays taken.
    return entry.exists() || entry.isSymLink();
}

// What an entry names: the device a link points to, or the entry itself.
QString namedDevice(const QString& path) {
    const QFileInfo entry(path);
    return entry.isSymLink() ? entry.symLinkTarget() : entry.absoluteFilePath();
}

QString canonical(const QString& path) {
    const QString resolved = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not resolve, such as a dangling link; the
    // absolute path is compared instead.
    return resolved.isEmpty() ? QFileInfo(path).absoluteFilePath() : resolved;
}

// COMn without an entry opens /dev/ttyS(n-1): the number a built-in port
// answers to, or 0 for any other device.
int builtInPortNumber(const QString& device) {
    static const QRegularExpression builtIn(
        QRegularExpression::anchoredPattern(QStringLiteral("/dev/ttyS([0-9]{1,3})")));
    const QRegularExpressionMatch match = builtIn.match(device);
    // /dev/ttyS4 gives 5; /dev/ttyUSB0 and /dev/ttyS4x give 0.
    return match.hasMatch() ? match.captured(1).toInt() + 1 : 0;
}

bool answersBuiltIn(int number, const QStringList& machineDevices) {
    return std::any_of(machineDevices.begin(), machineDevices.end(),
                       [number](const QString& d) { return builtInPortNumber(d) == number; });
}

} // namespace

QStringList machineSerialDevices() {
    QStringList devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        devices << info.systemLocation();
    return devices;
}

QList<ScanCandidate> scanCandidates(const QString& portFolder, const QStringList& machineDevices) {
    QList<ScanCandidate> candidates;
    QStringList named;
    QList<int> taken;
    for (int number = 1; number <= kMaxScannedPorts; ++number) {
        const QString path = entryPath(portFolder, number);
        if (!entryExists(path))
            continue;
        candidates << ScanCandidate{number, namedDevice(path)};
        // The entry's canonical path resolves its link, so a device already linked is not given a
        // second number in the later passes.
        named << canonical(path);
        taken << number;
    }

    // A built-in port already answers to its COM number without an entry;
    // giving that number to another device would move a stored port to it.
    for (const QString& device : machineDevices) {
        const int number = builtInPortNumber(device);
        if (number < 1 || number > kMaxScannedPorts || taken.contains(number) ||
            named.contains(canonical(device)))
            continue;
        candidates << ScanCandidate{number, device};
        named << canonical(device);
        taken << number;
    }

    // next only moves forward across devices: with com1 an entry and /dev/ttyS1 taking COM2, the
    // first new device gets com3.
    int next = 1;
    for (const QString& device : machineDevices) {
        if (named.contains(canonical(device)))
            continue;
        while (next <= kMaxScannedPorts &&
               (taken.contains(next) || entryExists(entryPath(portFolder, next)) ||
                answersBuiltIn(next, machineDevices)))
            ++next;
        if (next > kMaxScannedPorts)
            break;
        // When the folder or link cannot be made the device is skipped and next is left as it was,
        // so the following device tries the same number.
        if (!QDir().mkpath(portFolder) || !QFile::link(device, entryPath(portFolder, next)))
            continue;
        candidates << ScanCandidate{next, device};
        named << canonical(device);
        taken << next;
    }

    std::sort(candidates.begin(), candidates.end(),
              [](const ScanCandidate& a, const ScanCandidate& b) { return a.number < b.number; });
    return candidates;
}

ScanOutcome scanForReader(ReaderTransport& port, const QList<ScanCandidate>& candidates) {
    ScanOutcome outcome;
    for (int index = 0; index < candidates.size(); ++index) {
        const int replyBytes = ProbeReader(port, candidates.at(index).number);
        // Reset on every probe, so only the last probe decides the label, while selected keeps the
        // last candidate that answered.
        outcome.readerPort = 0;
        if (replyBytes >= 2) {
            outcome.readerPort = candidates.at(index).number;
            outcome.selected = index;
        }
    }
    return outcome;
}

} // namespace corvanta
