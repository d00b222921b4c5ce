#pragma once

#include <QByteArray>
#include <QString>
#include <array>

namespace corvanta {

using BlockBytes = std::array<quint8, 16>;
using CardSerial = std::array<quint8, 4>;

// Command codes of the reader's frames.
inline constexpr quint8 kLoadKeyCommand = 0x11;
inline constexpr quint8 kReadBlockCommand = 0x12;
inline constexpr quint8 kCardSerialCommand = 0x14;
inline constexpr quint8 kWriteBlockCommand = 0x15;
inline constexpr quint8 kSignalDoneCommand = 0x18;

inline constexpr quint8 kFrameLead = 0xEE;
inline constexpr quint8 kFrameTail = 0xDD;

// EE, length (command + parameters), command, parameters, checksum (low byte
// of the sum of everything before it), DD.
QByteArray BuildFrame(quint8 command, const QByteArray& parameters);

// The three key bytes K1 K2 K3 of a key code text, hex digits with any other
// character skipped.
std::array<quint8, 3> KeyBytes(const QString& keyCode);

// EE 09 11 00 00 K1 K2 K3 K1 K2 K3 00 DD: the reader takes 00 where the checksum would be.
QByteArray LoadKeyFrame(const QString& keyCode);
QByteArray ReadBlockFrame(quint8 block);
QByteArray CardSerialFrame();
QByteArray WriteBlockFrame(quint8 block, const BlockBytes& data);
QByteArray SignalDoneFrame();

} // namespace corvanta
