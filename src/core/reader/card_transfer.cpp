#include "core/reader/card_transfer.h"

#include "core/reader/codecs.h"
#include "core/reader/reader_commands.h"
#include "core/reader/serial_check.h"
#include "core/reader/transfer_range.h"

#include <QList>
#include <algorithm>

namespace corvanta {

namespace {

constexpr int kPauseBeforeWriteMs = 1000;
constexpr int kPauseAfterOpenForReadMs = 200;
constexpr int kBlocksPerSector = 4;
constexpr int kDataBlocksPerSector = 3;
// How long the line must stay silent before blocks whose replies may have been
// a late one are read again: longer than any reader that answers at all.
constexpr int kQuietBeforeRereadMs = 2000;

// Byte i is the value of digits 2i and 2i+1; a pair cut short counts the digit
// present, a pair beyond the end is 0.
BlockBytes blockFromText(const QString& text) {
    BlockBytes bytes{};
    for (int i = 0; i < int(bytes.size()); ++i)
        bytes[i] = static_cast<quint8>(HexToValue(QStringView(text).mid(2 * i, 2)) & 0xFF);
    return bytes;
}

// The controllers read the first two bytes of a card low byte first.
QString exchangeFirstBytes(const QString& text) {
    return text.mid(2, 2) + text.left(2) + text.mid(4);
}

quint8 blockNumber(int sector, int j) {
    return static_cast<quint8>(kBlocksPerSector * sector + j);
}

// The card-serial command with its one retry; true on the first try.
enum class SerialOutcome { FirstTry, Retry, Failed };
SerialOutcome askCardSerial(ReaderTransport& port, CardSerial& serial) {
    if (GetCardSerial(port, serial) == 0)
        return SerialOutcome::FirstTry;
    return GetCardSerial(port, serial) == 0 ? SerialOutcome::Retry : SerialOutcome::Failed;
}

// Stops at the first block that fails: the card is to be made again anyway.
WriteCheck readBack(ReaderTransport& port, const TransferRange& range, const CardImage& image) {
    for (int sector = range.firstSector; sector <= range.lastSector; ++sector) {
        const int k = sector - range.firstSector;
        for (int j = 0; j < kDataBlocksPerSector; ++j) {
            BlockBytes data{};
            if (ReadBlock(port, blockNumber(sector, j), data) != 0)
                return WriteCheck::ReadBackFailed;
            if (data != blockFromText(image[kDataBlocksPerSector * k + j]))
                return WriteCheck::Differs;
        }
    }
    return WriteCheck::Matched;
}

TransferResult writeOnPort(ReaderTransport& port, const CardSettings& config,
                           const TransferRange& range, CardImage& image, const ProgressSink& report,
                           WriteCheck* check, const CardFoundSink& cardFound) {
    if (port.OpenPort(range.port) != PortOpened)
        return PortNotOpened;
    report(50);
    CardSerial serial{};
    const SerialOutcome found = askCardSerial(port, serial);
    if (found == SerialOutcome::Failed)
        return NoCard;
    if (found == SerialOutcome::FirstTry)
        report(60);

    image[0] = exchangeFirstBytes(image[0]);
    image[12] = QString(32, QLatin1Char('F'));
    image[13] = QString(32, QLatin1Char('F'));
    const QString serialText = SerialText(serial);
    image[14] = SerialCheckBlock(serialText);

    if (cardFound)
        cardFound(serialText);
    LoadKey(port, config.keyCode);
    bool failed = false;
    for (int sector = range.firstSector; sector <= range.lastSector; ++sector) {
        const int k = sector - range.firstSector;
        report(std::min(100, 60 + 5 * sector));
        for (int j = 0; j < kDataBlocksPerSector; ++j) {
            const BlockBytes data = blockFromText(image[kDataBlocksPerSector * k + j]);
            // Every block is attempted, so one bad block costs no others.
            if (WriteBlock(port, blockNumber(sector, j), data) != 0)
                failed = true;
        }
    }
    if (failed)
        return BlockFailed;
    if (check) {
        *check = readBack(port, range, image);
        if (*check != WriteCheck::Matched)
            return TransferOk;
    }
    SignalDone(port);
    report(100);
    return TransferOk;
}

// A reply that never came, or came short, may still come, late.
bool mayComeLate(int status) {
    return status == NoReply || status == ShortReply;
}

struct SlotBlock {
    int slot;
    quint8 block;
};

// Reads the blocks into their slots. Once a reply has not come in time, a
// later reply may be that late one: such a block is not stored but returned,
// to be read again.
QList<SlotBlock> readBlocks(ReaderTransport& port, const QList<SlotBlock>& blocks,
                            CardReading& info, bool& failed) {
    QList<SlotBlock> unsure;
    bool replyMayBeLate = false;
    for (const SlotBlock& wanted : blocks) {
        BlockBytes data{};
        const int status = ReadBlock(port, wanted.block, data);
        if (status != 0) {
            failed = true;
            replyMayBeLate = replyMayBeLate || mayComeLate(status);
        } else if (replyMayBeLate) {
            unsure.append(wanted);
        } else {
            info.image[wanted.slot] = BytesToHex(data);
        }
    }
    return unsure;
}

TransferResult readOnPort(ReaderTransport& port, const CardSettings& config,
                          const TransferRange& range, CardReading& info, const LineSink& say) {
    if (port.OpenPort(range.port) != PortOpened) {
        say(QStringLiteral("串口【%1】打开失败").arg(range.port));
        return PortNotOpened;
    }
    say(QStringLiteral("串口【%1】打开成功").arg(range.port));
    port.WaitMs(kPauseAfterOpenForReadMs);
    LoadKey(port, config.keyCode);
    CardSerial serial{};
    if (askCardSerial(port, serial) == SerialOutcome::Failed)
        return NoCard;
    info.serial = SerialText(serial);

    QList<SlotBlock> blocks;
    for (int sector = range.firstSector; sector <= range.lastSector; ++sector)
        for (int j = 0; j < kDataBlocksPerSector; ++j)
            blocks.append(
                {kDataBlocksPerSector * (sector - range.firstSector) + j, blockNumber(sector, j)});
    bool failed = false;
    const QList<SlotBlock> unsure = readBlocks(port, blocks, info, failed);
    if (!unsure.isEmpty()) {
        port.AwaitQuietLine(kQuietBeforeRereadMs);
        // Once more only: a block still unsure stays unread, and the read
        // has failed already.
        readBlocks(port, unsure, info, failed);
    }
    if (failed)
        return BlockFailed;
    SignalDone(port);
    return TransferOk;
}

} // namespace

TransferResult WriteCardImage(ReaderTransport& port, const CardSettings& config, CardImage image,
                              const ProgressSink& progress, WriteCheck* check,
                              const CardFoundSink& cardFound) {
    const TransferRange range = TransferRangeOf(config);
    const ProgressSink report = progress ? progress : [](int) {};
    if (check)
        *check = WriteCheck::NotChecked;
    report(0);
    port.WaitMs(kPauseBeforeWriteMs);
    const TransferResult result = writeOnPort(port, config, range, image, report, check, cardFound);
    port.ClosePort();
    return result;
}

void ReadCardImage(ReaderTransport& port, const CardSettings& config, CardReading& info,
                   const LineSink& lines) {
    const TransferRange range = TransferRangeOf(config);
    const LineSink say = lines ? lines : [](const QString&) {};
    info.serial.clear();
    info.result = readOnPort(port, config, range, info, say);
    port.ClosePort();
}

} // namespace corvanta
