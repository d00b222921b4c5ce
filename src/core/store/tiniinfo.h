#pragma once

#include <QString>

namespace corvanta {

// The configuration as one card command sees it. Each command makes a fresh
// one and fills it with LoadConfig, so nothing about the configuration is
// cached between commands.
struct Tiniinfo {
    QString xiaoquno; // community number
    QString ComPort;  // "COM" and the port number
    QString pwss;     // card key code, hexadecimal digits
    QString sSec;     // first card sector
    QString eSec;     // last card sector, inclusive
    // Whether a written card is read back and compared with what was written.
    bool verifyAfterWrite = true;
};

} // namespace corvanta
