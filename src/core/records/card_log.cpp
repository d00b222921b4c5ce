/*
 * Builds, names and stores the rows of the card log. A write first appends WriteStartedEntry's
 * row, whose result is empty and whose check says unfinished. EndCardLog then completes that row
 * by the id AppendCardLog returned, or appends a fresh row when none was begun or the completion
 * changed no row. LastWriteUnfinished reads the newest row with a check for a serial number to
 * tell whether such a write ended well. LoadCardLog turns a filter into a selection, and
 * CardLogCaptions and CardLogFields list the columns in one shared order.
 */
#include "core/records/card_log.h"

#include "core/base/clock.h"
#include "core/cards/card_header.h"
#include "core/reader/codecs.h"
#include "core/records/log_time_range.h"

#include <QRegularExpression>

namespace corvanta {

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kWriteUnfinished = QStringLiteral("写卡未完成");

QString cardTypeName(const QString& typeCode) {
    static const QMap<QString, QString> names{
        {"01", "设置卡"},     {"02", "业主卡"},   {"03", "物业卡"},       {"04", "立即管控卡"},
        {"05", "定时管控卡"}, {"06", "黑名单卡"}, {"07", "物业黑名单卡"}, {"08", "清零卡"},
    };
    // The code is upper-cased before the lookup, and any code not in the table logs as the
    // unknown-card name instead of failing.
    return names.value(typeCode.toUpper(), QStringLiteral("未知卡"));
}

// The cards that are made for one controller name it in byte 5.
bool namesDevice(const QString& typeCode) {
    // Only the setting card and the blacklist card codes fill the device column; every other type
    // leaves it empty.
    return typeCode == u"01" || typeCode == u"06";
}

} // namespace

QString CardCommandLogName(CardCommand command) {
    switch (command) {
    case CardCommand::SettingCard:
        return QStringLiteral("制作设置卡");
    case CardCommand::OwnerCard:
        return QStringLiteral("制作业主卡");
    case CardCommand::PropertyCard:
        return QStringLiteral("制作物业卡");
    case CardCommand::BlacklistCard:
        return QStringLiteral("制作黑名单卡");
    case CardCommand::ClearCard:
        return QStringLiteral("制作清零卡");
    case CardCommand::ImmediateControlCard:
        return QStringLiteral("制作立即管控卡");
    case CardCommand::TimedControlCard:
        return QStringLiteral("制作定时管控卡");
    case CardCommand::CopyCardWrite:
        return QStringLiteral("复制卡");
    case CardCommand::ReadCard:
        return QStringLiteral("读卡");
    case CardCommand::CopyCardRead:
        return QStringLiteral("复制卡（读取源卡）");
    }
    // Reached only for a value outside the listed enumerators, which then logs an empty command
    // name.
    return QString();
}

QString WriteCheckText(WriteCheck check) {
    switch (check) {
    case WriteCheck::NotChecked:
        return QStringLiteral("未校验");
    case WriteCheck::Matched:
        return QStringLiteral("校验通过");
    case WriteCheck::Differs:
        return QStringLiteral("校验失败：读回内容不一致");
    case WriteCheck::ReadBackFailed:
        return QStringLiteral("校验失败：无法读回");
    }
    return QString();
}

CardLogEntry CardLogEntryFor(const QString& command, const QString& operatorName,
                             const CardImage& image, int result, const QString& check,
                             const QString& serial) {
    CardLogEntry entry;
    entry.time = Clock::now().toString(kTimeFormat);
    entry.operatorName = operatorName;
    entry.command = command;
    // A read that got no first block tells nothing about the card.
    if (image[0].size() >= 10) {
        const QString code = TypeCode(image).toUpper();
        entry.cardType = cardTypeName(code);
        // A garbled card is logged as it reads, not refused.
        entry.cardNo = QString::number(HexToValue(QStringView(image[0]).mid(4, 4)));
        if (namesDevice(code))
            entry.device = QString::number(HexToValue(BytePair(image[0], 5)));
    }
    entry.result = QString::number(result);
    entry.check = check;
    entry.serial = serial;
    return entry;
}

CardLogEntry WriteStartedEntry(const QString& command, const QString& operatorName,
                               const CardImage& image, const QString& serial) {
    CardLogEntry entry =
        CardLogEntryFor(command, operatorName, image, TransferOk, kWriteUnfinished, serial);
    // With the result emptied and the check set to the unfinished text, the row fails both tests
    // in LastWriteUnfinished until EndCardLog completes it.
    entry.result.clear();
    return entry;
}

bool LastWriteUnfinished(const CardStore& db, const QString& serial) {
    // An empty serial number never reaches the store and never warns.
    if (serial.isEmpty())
        return false;
    // A write's row says what reading the card back showed; a read's says nothing.
    const std::optional<CardLogRecord> last = newestCheckedCardLogRecord(db, serial);
    if (!last)
        return false;
    // Finished means the result is TransferOk and the check is either the not-checked or the
    // matched text; an empty result, the unfinished text or either failure text makes the function
    // return true.
    const bool good = last->check == WriteCheckText(WriteCheck::NotChecked) ||
                      last->check == WriteCheckText(WriteCheck::Matched);
    return last->result != QString::number(TransferOk) || !good;
}

QString AppendCardLog(CardStore& db, const CardLogEntry& entry) {
    return appendCardLogRecord(db, entry);
}

void EndCardLog(CardStore& db, const QString& startedRow, const CardLogEntry& entry) {
    // A return of 0 is taken as no row completed, and the whole entry is then appended so that how
    // the command ended is still logged.
    if (startedRow.isEmpty() ||
        completeCardLogRecord(db, startedRow, entry.result, entry.check) == 0)
        AppendCardLog(db, entry);
}

QList<CardLogEntry> LoadCardLog(const CardStore& db, const CardLogFilter& filter) {
    CardLogSelection selection;
    // The log keeps the number the card carries; an owner's number may
    // have been typed with leading zeros.
    static const QRegularExpression leadingZeros(QStringLiteral("^0+(?=\\d)"));
    selection.cardNo = QString(filter.cardNo).remove(leadingZeros);
    selection.operatorName = filter.operatorName;
    // The filter's inclusive dates become the selection's from and before bounds.
    const LogTimeRange times = LogTimeRangeOf(filter.from, filter.to);
    selection.fromTime = times.from;
    selection.beforeTime = times.before;
    return cardLogRecords(db, selection);
}

// The log is shown under the names its columns are stored by; the card's
// serial number and the desk that wrote the row come last.
QStringList CardLogCaptions() {
    using namespace card_log_columns;
    // Must stay in the same order as CardLogFields, which fills these columns position by
    // position.
    return {kTime,   kOperator, kCommand, kCardType, kCardNo,
            kDevice, kResult,   kCheck,   kSerial,   kDesk};
}

QStringList CardLogFields(const CardLogEntry& entry) {
    return {entry.time,   entry.operatorName, entry.command, entry.cardType, entry.cardNo,
            entry.device, entry.result,       entry.check,   entry.serial,   entry.desk};
}

} // namespace corvanta
