#pragma once

#include <QString>

namespace corvanta {

// The configuration as one card command sees it. Each command makes a fresh
// one and fills it with LoadConfig, so nothing about the configuration is
// cached between commands.
struct CardSettings {
    QString communityNumber;
    QString port;    // "COM" and the port number
    QString keyCode; // hexadecimal digits
    QString firstSector;
    QString lastSector; // inclusive
    // Whether a written card is read back and compared with what was written.
    bool verifyAfterWrite = true;
};

} // namespace corvanta
