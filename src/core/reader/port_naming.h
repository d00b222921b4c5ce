#pragma once

#include <QString>

namespace corvanta {

// The number n of a configured port name "COMn" (n from 1, decimal digits).
// Throws ConversionError for any other text, before a port is touched.
int PortNumberFromName(const QString& comPort);

// The device that port number n opens. On Windows "COMn". Elsewhere
// <portFolder>/comn when that entry exists (a link to the device, which is how
// a USB reader or the reader simulator is given a port number), otherwise the
// n-th built-in serial port /dev/ttyS(n-1).
QString SerialDevicePath(int n, const QString& portFolder);

} // namespace corvanta
