#include "core/records/card_log.h"

#include "core/cards/card_header.h"
#include "core/reader/codecs.h"
#include "core/store/clock.h"
#include "core/store/tdm4.h"

#include <QRegularExpression>
#include <QSqlRecord>

namespace corvanta {

namespace {

const QString kTable = QStringLiteral("cardlog");
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kSerialColumn = QStringLiteral("卡片序列号");
const QString kWriteUnfinished = QStringLiteral("写卡未完成");

QString cardTypeName(const QString& typeCode) {
    static const QMap<QString, QString> names{
        {"01", "设置卡"},     {"02", "业主卡"},   {"03", "物业卡"},       {"04", "立即管控卡"},
        {"05", "定时管控卡"}, {"06", "黑名单卡"}, {"07", "物业黑名单卡"}, {"08", "清零卡"},
    };
    return names.value(typeCode.toUpper(), QStringLiteral("未知卡"));
}

// The cards that are made for one controller name it in byte 5.
bool namesDevice(const QString& typeCode) {
    return typeCode == u"01" || typeCode == u"06";
}

CardLogEntry entryFromRecord(const QSqlRecord& record) {
    QStringList fields;
    for (const QString& caption : CardLogCaptions())
        fields << record.value(caption).toString();
    return {fields[0], fields[1], fields[2],
            fields[3], fields[4], fields[5],
            fields[6], fields[7], record.value(kSerialColumn).toString()};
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
    entry.result.clear();
    return entry;
}

bool LastWriteUnfinished(const TDM4& db, const QString& serial) {
    if (serial.isEmpty())
        return false;
    // A write's row says what reading the card back showed; a read's says nothing.
    const QSqlQuery last = db.exec(QStringLiteral("SELECT \"结果\", \"校验\" FROM \"cardlog\" "
                                                  "WHERE \"卡片序列号\" = ? AND \"校验\" <> '' "
                                                  "ORDER BY \"id\" DESC LIMIT 1"),
                                   {serial});
    if (!last.isValid())
        return false;
    const QString check = last.value(1).toString();
    const bool good = check == WriteCheckText(WriteCheck::NotChecked) ||
                      check == WriteCheckText(WriteCheck::Matched);
    return last.value(0).toString() != QString::number(TransferOk) || !good;
}

QString AppendCardLog(TDM4& db, const CardLogEntry& entry) {
    const QStringList fields = CardLogFields(entry);
    Row row;
    const QStringList captions = CardLogCaptions();
    for (int i = 0; i < captions.size(); ++i)
        row.insert(captions[i], fields[i]);
    row.insert(kSerialColumn, entry.serial);
    return db.append(kTable, row);
}

void EndCardLog(TDM4& db, const QString& startedRow, const CardLogEntry& entry) {
    const Row end{{QStringLiteral("结果"), entry.result}, {QStringLiteral("校验"), entry.check}};
    if (startedRow.isEmpty() || db.update(kTable, QStringLiteral("id"), startedRow, end) == 0)
        AppendCardLog(db, entry);
}

QList<CardLogEntry> LoadCardLog(const TDM4& db, const CardLogFilter& filter) {
    QStringList conditions;
    QVariantList values;
    if (!filter.cardNo.isEmpty()) {
        // The log keeps the number the card carries; an owner's number may
        // have been typed with leading zeros.
        static const QRegularExpression leadingZeros(QStringLiteral("^0+(?=\\d)"));
        conditions << QStringLiteral("\"卡号\" = ?");
        values << QString(filter.cardNo).remove(leadingZeros);
    }
    if (!filter.operatorName.isEmpty()) {
        conditions << QStringLiteral("\"操作员\" = ?");
        values << filter.operatorName;
    }
    // The times are stored so that text order is time order.
    if (filter.from.isValid()) {
        conditions << QStringLiteral("\"时间\" >= ?");
        values << filter.from.toString(Qt::ISODate);
    }
    // After the last day a date can be written with four digits there is
    // nothing to bound: that end is left open.
    const QDate dayAfter = filter.to.addDays(1);
    if (filter.to.isValid() && dayAfter.year() <= 9999) {
        conditions << QStringLiteral("\"时间\" < ?");
        values << dayAfter.toString(Qt::ISODate);
    }
    const QString where =
        conditions.isEmpty() ? QString()
                             : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    QSqlQuery query = db.exec(
        QStringLiteral("SELECT * FROM \"cardlog\"%1 ORDER BY \"id\" DESC").arg(where), values);
    QList<CardLogEntry> entries;
    for (; query.isValid(); query.next())
        entries << entryFromRecord(query.record());
    return entries;
}

QStringList CardLogCaptions() {
    return {QStringLiteral("时间"),     QStringLiteral("操作员"), QStringLiteral("命令"),
            QStringLiteral("卡片类型"), QStringLiteral("卡号"),   QStringLiteral("设备"),
            QStringLiteral("结果"),     QStringLiteral("校验")};
}

QStringList CardLogFields(const CardLogEntry& entry) {
    return {entry.time,   entry.operatorName, entry.command, entry.cardType,
            entry.cardNo, entry.device,       entry.result,  entry.check};
}

} // namespace corvanta
