#include "gui/card_commands/card_log_shown.h"

namespace corvanta {

namespace {

// A read has no check; a write that went through may still have failed it.
QString resultWords(const CardLogEntry& entry) {
    const bool read = entry.check.isEmpty();
    // A write logs its row before the first block and its result when it
    // ends; a row without one is a write that never ended.
    if (entry.result.isEmpty())
        return QStringLiteral("未完成");
    if (entry.result == QString::number(TransferOk)) {
        const bool failedCheck = entry.check == WriteCheckText(WriteCheck::Differs) ||
                                 entry.check == WriteCheckText(WriteCheck::ReadBackFailed);
        return failedCheck ? QStringLiteral("校验失败") : QStringLiteral("成功");
    }
    if (entry.result == QString::number(PortNotOpened))
        return QStringLiteral("串口打开失败");
    if (entry.result == QString::number(NoCard))
        return QStringLiteral("未检测到IC卡");
    if (entry.result == QString::number(BlockFailed))
        return read ? QStringLiteral("读卡失败") : QStringLiteral("写卡失败");
    // A code this desk does not write is shown as it is stored.
    return entry.result;
}

} // namespace

CardLogEntry CardLogEntryAsShown(CardLogEntry entry) {
    // The time as stored, yyyy-MM-dd HH:mm:ss, the form the change log shows too.
    entry.result = resultWords(entry);
    return entry;
}

} // namespace corvanta
