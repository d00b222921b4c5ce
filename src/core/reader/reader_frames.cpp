/*
 * Builds the frames sent to the reader. Each command's function packs its parameters and hands
 * them to BuildFrame, which adds the lead byte, length, command byte, checksum and tail.
 * LoadKeyFrame is the only one that afterwards overwrites the checksum.
 */
#include "core/reader/reader_frames.h"

#include "core/reader/codecs.h"

namespace corvanta {

QByteArray BuildFrame(quint8 command, const QByteArray& parameters) {
    QByteArray frame;
    frame.append(char(kFrameLead));
    // The length counts the command byte plus the parameters. A block read has 2 parameters,
    // giving 3; a block write has 17, giving 18.
    frame.append(char(1 + parameters.size()));
    frame.append(char(command));
    frame.append(parameters);
    quint8 sum = 0;
    // The checksum is the sum modulo 256 of the lead, length, command and parameters. For example,
    // for the card-serial frame 0xEE+0x01+0x14 = 0x103, so the frame is EE 01 14 03 DD.
    for (const char byte : frame)
        sum = static_cast<quint8>(sum + static_cast<quint8>(byte));
    frame.append(char(sum));
    frame.append(char(kFrameTail));
    return frame;
}

std::array<quint8, 3> KeyBytes(const QString& keyCode) {
    // Signed 32-bit remainders and quotients, as the key has always been
    // split; for a non-negative value these are plainly bits 23..16, 15..8, 7..0.
    const qint32 v = HexDigitsToInt(keyCode);
    // For example, v = 0x123456 gives the bytes 0x12, 0x34 and 0x56.
    return {static_cast<quint8>((v % 16777216) / 65536), static_cast<quint8>((v % 65536) / 256),
            static_cast<quint8>(v % 256)};
}

QByteArray LoadKeyFrame(const QString& keyCode) {
    const auto [k1, k2, k3] = KeyBytes(keyCode);
    QByteArray parameters;
    for (const quint8 byte : {quint8(0), quint8(0), k1, k2, k3, k1, k2, k3})
        parameters.append(char(byte));
    QByteArray frame = BuildFrame(kLoadKeyCommand, parameters);
    // The byte at size-2 is the checksum, the one just before the tail.
    frame[frame.size() - 2] = 0x00;
    return frame;
}

QByteArray ReadBlockFrame(quint8 block) {
    QByteArray parameters;
    parameters.append(char(block));
    parameters.append(char(0x00));
    return BuildFrame(kReadBlockCommand, parameters);
}

QByteArray CardSerialFrame() {
    return BuildFrame(kCardSerialCommand, {});
}

QByteArray WriteBlockFrame(quint8 block, const BlockBytes& data) {
    QByteArray parameters(1, char(block));
    parameters.append(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
    return BuildFrame(kWriteBlockCommand, parameters);
}

QByteArray SignalDoneFrame() {
    return BuildFrame(kSignalDoneCommand, {});
}

} // namespace corvanta
