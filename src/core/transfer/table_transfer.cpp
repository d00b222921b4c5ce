/*
 * Moves the device, owner and property-card tables to and from CSV files. exportTable writes a
 * table's file columns in id order after a UTF-8 byte order mark. importTable decodes, parses and
 * checks the header, then checks each row through its shape's RowCheck against a CheckContext.
 * Only when no row is refused does it update existing keys and insert new rows, all inside one
 * db.transaction call. Progress goes through options.progress; a false answer throws
 * ImportCancelled, which ends the import with an outcome holding only the cancelled mark.
 */
#include "core/transfer/table_transfer.h"

#include "core/records/building_slots.h"
#include "core/records/device_rules.h"
#include "core/records/owner_rules.h"
#include "core/records/property_rules.h"
#include "core/records/shared_card_numbers.h"
#include "core/store/bulk_insert.h"
#include "core/store/clock.h"
#include "core/store/statement_names.h"
#include "core/store/tdm4.h"
#include "core/transfer/csv.h"
#include "core/transfer/floor_list.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace corvanta {

namespace {

// Names of the stored tables that the shapes below read and write.
const QString kDevices = QStringLiteral("controlinfo");
const QString kOwners = QStringLiteral("UserIcinfo");
const QString kProperty = QStringLiteral("wuyecard");
// The card-number column, which is the key of both the owner and the property-card tables.
const QString kCardNo = QStringLiteral("卡号");

// What a row is checked against besides itself.
struct CheckContext {
    // Every stored building name, filled only for owner imports, where each used slot must name
    // one of them.
    QSet<QString> buildings;
    // Fill-ins used when an owner row leaves its creation date or time empty, in the stored forms
    // yyyy/MM/dd and HH:mm:ss.
    QString today;
    QString now;
};

// One row of a file, its values in the order of the table's file columns.
// Looked up by column name like a stored row, without a map per row: an
// import checks tens of thousands of them.
class FileRow {
public:
    // A default row has no positions, so it must be assigned before value or insert is called; the
    // checks do this with stored = file.
    FileRow() = default;
    // The row keeps only a pointer to the positions, so they must outlive it; shapeOf's static
    // shapes do.
    FileRow(const QHash<QString, qsizetype>& positions, QStringList values)
        : m_positions(&positions), m_values(std::move(values)) {}

    const QString& value(const QString& column) const {
        // The column must be one of the shape's: QHash::value returns 0 for any other name, which
        // reads the first value.
        return m_values.at(m_positions->value(column));
    }
    void insert(const QString& column, const QString& text) {
        // Overwrites in place and never changes the row's size, so stored rows keep the column
        // order that insertRows depends on.
        m_values[m_positions->value(column)] = text;
    }
    const QStringList& values() const { return m_values; }

private:
    const QHash<QString, qsizetype>* m_positions = nullptr;
    QStringList m_values;
};

// Checks one row of the file and fills the row to store from it; returns the
// reasons it is refused, none when it may be stored.
using RowCheck = QStringList (*)(const FileRow& file, const CheckContext& context, FileRow& stored);

// What the add window stores for a new row with nothing typed.
using NewRow = Row (*)();

struct TableShape {
    TableShape(QString tableName, QString keyColumn, QStringList fileColumns,
               QStringList requiredColumns, NewRow newRow, RowCheck rowCheck)
        : table(std::move(tableName)), key(std::move(keyColumn)), columns(std::move(fileColumns)),
          required(std::move(requiredColumns)), fresh(newRow), check(rowCheck) {
        for (qsizetype i = 0; i < columns.size(); ++i)
            positions.insert(columns[i], i);
    }
    QString table;
    QString key;
    QStringList columns; // the file's, in the file's order
    // The columns a file must have; any other one may be left out, and its
    // field then takes what the add window gives a new row.
    QStringList required;
    NewRow fresh;
    RowCheck check;
    QHash<QString, qsizetype> positions;
};

// The checks run on every field of tens of thousands of rows, so they look at
// the characters themselves rather than through patterns or date parsers.
bool isDigits(QStringView text, qsizetype fewest, qsizetype most) {
    if (text.size() < fewest || text.size() > most)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Exactly count characters, each '0' or '1': "01" passes for a count of 2, while "012" and "0a" do
// not.
bool isFlags(QStringView text, qsizetype count) {
    return text.size() == count &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'0' || c == u'1'; });
}

// The stored forms of dates and times: "2099/01/01" and "01:00:00".
bool isStoredDate(const QString& text) {
    // Layout is checked first, then QDate rejects impossible days: "2023/02/30" has the right
    // shape but fails isValid.
    const QStringView view(text);
    return text.size() == 10 && text[4] == u'/' && text[7] == u'/' &&
           isDigits(view.mid(0, 4), 4, 4) && isDigits(view.mid(5, 2), 2, 2) &&
           isDigits(view.mid(8, 2), 2, 2) &&
           QDate(view.mid(0, 4).toInt(), view.mid(5, 2).toInt(), view.mid(8, 2).toInt()).isValid();
}

bool isStoredTime(const QString& text) {
    const QStringView view(text);
    // QTime::isValid bounds hours to 0–23 and minutes and seconds to 0–59, so "24:00:00" is
    // refused.
    return text.size() == 8 && text[2] == u':' && text[5] == u':' &&
           isDigits(view.mid(0, 2), 2, 2) && isDigits(view.mid(3, 2), 2, 2) &&
           isDigits(view.mid(6, 2), 2, 2) &&
           QTime::isValid(view.mid(0, 2).toInt(), view.mid(3, 2).toInt(), view.mid(6, 2).toInt());
}

// Counts QString characters, i.e. UTF-16 units.
void checkLength(QStringList& reasons, const FileRow& file, const QString& column, int most) {
    if (file.value(column).size() > most)
        reasons << QStringLiteral("%1超过%2个字").arg(column).arg(most);
}

void checkFlag(QStringList& reasons, const FileRow& file, const QString& column,
               const QString& meaning) {
    // Only the exact texts "0" and "1" pass; " 1" and "01" are refused.
    const QString value = file.value(column);
    if (value != u"0" && value != u"1")
        reasons << QStringLiteral("%1“%2”应为%3").arg(column, value, meaning);
}

// The four response times: whole seconds, stored as plain decimal text.
void checkSeconds(QStringList& reasons, const FileRow& file, FileRow& stored, const QString& column,
                  const QString& label, int most) {
    const QString value = file.value(column);
    // One to three digits within 1..most: "007" passes and is stored as "7", while "0", "251"
    // against 250, and "1.5" are refused. A refused value leaves stored holding the file's text.
    if (!isDigits(value, 1, 3) || value.toInt() < 1 || value.toInt() > most) {
        reasons << QStringLiteral("%1（%2）“%3”不是1到%4之间的整数")
                       .arg(label, column, value)
                       .arg(most);
        return;
    }
    // Strips leading zeros, so the stored text is plain decimal.
    stored.insert(column, QString::number(value.toInt()));
}

QStringList checkDevice(const FileRow& file, const CheckContext&, FileRow& stored) {
    QStringList reasons;
    // stored starts as a copy of the file row, so any field that no check rewrites is stored
    // exactly as the file gave it.
    stored = file;
    const QString name = file.value(QStringLiteral("ControlName"));
    if (name.isEmpty())
        reasons << QStringLiteral("楼宇名称不能为空");
    // The length check runs even for an empty name, which still gets only the emptiness reason.
    checkLength(reasons, file, QStringLiteral("ControlName"), 40);
    // An empty number and an invalid one get different reasons, and at most one of the two is
    // given.
    const QString number = file.value(QStringLiteral("ControlNo"));
    if (number.isEmpty())
        reasons << QStringLiteral("设备编号不能为空");
    else if (!isDeviceNumber(number))
        reasons << QStringLiteral("设备编号“%1”不是0到254之间的整数").arg(number);
    // The visitor wait is bounded by 240 and the other three by 250; each failing time adds its
    // own reason.
    checkSeconds(reasons, file, stored, QStringLiteral("sxtime"),
                 QStringLiteral("手动选层响应时间"), 250);
    checkSeconds(reasons, file, stored, QStringLiteral("dxtime"),
                 QStringLiteral("自动选层响应时间"), 250);
    checkSeconds(reasons, file, stored, QStringLiteral("kzqtime"),
                 QStringLiteral("设备动作响应时间"), 250);
    checkSeconds(reasons, file, stored, QStringLiteral("fkldtime"),
                 QStringLiteral("访客联动等待时间"), 240);
    return reasons;
}

QStringList checkOwner(const FileRow& file, const CheckContext& context, FileRow& stored) {
    QStringList reasons;
    // As in checkDevice, unchecked fields pass through from the file.
    stored = file;
    // At most one card-number reason is given. Owner cards must stay below 65000, while property
    // cards use 65001–65300.
    const QString cardNo = file.value(kCardNo);
    if (cardNo.isEmpty())
        reasons << QStringLiteral("卡号不能为空");
    else if (!isDigits(cardNo, 1, kOwnerCardNoDigits))
        reasons << QStringLiteral("卡号“%1”不是有效卡号").arg(cardNo);
    else if (cardNo.toInt() >= 65000)
        reasons << QStringLiteral("卡号“%1”超出最大值64999").arg(cardNo);
    checkLength(reasons, file, QStringLiteral("姓名"), 30);
    checkLength(reasons, file, QStringLiteral("住址"), 14);
    checkLength(reasons, file, QStringLiteral("电话"), 12);
    checkFlag(reasons, file, QStringLiteral("注销"), QStringLiteral("1（使用中）或0（已注销）"));
    const QString limitType = file.value(QStringLiteral("限制类型"));
    if (!isFlags(limitType, 2))
        reasons << QStringLiteral("限制类型“%1”应为00、01、10或11").arg(limitType);
    const QString uses = file.value(QStringLiteral("有效次数"));
    if (!isDigits(uses, 1, 4))
        reasons << QStringLiteral("有效次数“%1”应为最多4位的数字").arg(uses);
    // The valid-until date must always be a stored date; only the creation date may be empty, and
    // it is then filled with context.today.
    for (const QString& column : {QStringLiteral("有效日期"), QStringLiteral("创建日期")}) {
        const QString date = file.value(column);
        // A row typed in a spreadsheet may leave the moment of its saving
        // out; it is saved now, as the add window would.
        if (column == u"创建日期" && date.isEmpty())
            stored.insert(column, context.today);
        else if (!isStoredDate(date))
            reasons << QStringLiteral("%1“%2”不是“2099/01/01”形式的日期").arg(column, date);
    }
    const QString week = file.value(QStringLiteral("星期限制"));
    if (!isFlags(week, 7))
        reasons << QStringLiteral("星期限制“%1”应为7个0或1").arg(week);
    for (const QString& column :
         {QStringLiteral("起始时间"), QStringLiteral("截止时间"), QStringLiteral("创建时间")}) {
        const QString time = file.value(column);
        // Start and end times must be stored times, while an empty creation time becomes
        // context.now; that value is read once per import, so every filled row shares one moment.
        if (column == u"创建时间" && time.isEmpty())
            stored.insert(column, context.now);
        else if (!isStoredTime(time))
            reasons << QStringLiteral("%1“%2”不是“01:00:00”形式的时间").arg(column, time);
    }
    checkFlag(reasons, file, QStringLiteral("时段标志"), QStringLiteral("0或1"));

    // Buildings already met in this row's slots, used to refuse one building given in two slots.
    QSet<QString> seen;
    // Slot columns are numbered from 1, matching ownerFileColumns.
    for (int slot = 1; slot <= kBuildingSlots; ++slot) {
        const QString nameColumn = QStringLiteral("kzqname%1").arg(slot);
        const QString floorColumn = QStringLiteral("lc%1").arg(slot);
        const QString name = file.value(nameColumn);
        const QString floors = file.value(floorColumn);
        // An empty name marks a free slot. Whitespace-only floors are accepted there, and the
        // stored floor field is cleared whatever the file held.
        if (name.isEmpty()) {
            if (!floors.trimmed().isEmpty())
                reasons << QStringLiteral("%1有楼层，%2却没有楼宇").arg(floorColumn, nameColumn);
            stored.insert(floorColumn, QStringLiteral(""));
            continue;
        }
        // An unknown building is reported instead of a repeat. It is still recorded in seen, so a
        // row whose only buildings are unknown gets that reason but not the no-building one.
        if (!context.buildings.contains(name))
            reasons << QStringLiteral("楼宇“%1”不存在").arg(name);
        else if (seen.contains(name))
            reasons << QStringLiteral("楼宇“%1”出现了两次").arg(name);
        seen.insert(name);
        // The floor list is turned into the stored flag form. On failure the floor field keeps the
        // file's text, but the row is refused anyway.
        const FloorListParse parsed = flagsFromFloorList(floors);
        if (!parsed.flags)
            reasons << QStringLiteral("%1：%2").arg(floorColumn, parsed.error);
        else
            stored.insert(floorColumn, *parsed.flags);
    }
    // A row must name at least one building in some slot.
    if (seen.isEmpty())
        reasons << QStringLiteral("没有可用楼宇");
    return reasons;
}

QStringList checkPropertyCard(const FileRow& file, const CheckContext&, FileRow& stored) {
    QStringList reasons;
    stored = file;
    // Exactly five digits, from 65001 to 65300: "65001" passes, while "6500" and "65301" fail.
    const QString cardNo = file.value(kCardNo);
    if (cardNo.isEmpty())
        reasons << QStringLiteral("卡号不能为空");
    else if (!isDigits(cardNo, 5, 5) || cardNo.toInt() < 65001 || cardNo.toInt() > 65300)
        reasons << QStringLiteral("卡号“%1”不在65001到65300之间").arg(cardNo);
    checkLength(reasons, file, QStringLiteral("持卡人姓名"), 30);
    checkLength(reasons, file, QStringLiteral("持卡人电话"), 12);
    checkLength(reasons, file, QStringLiteral("所属部门"), 14);
    checkFlag(reasons, file, QStringLiteral("注销状态"), QStringLiteral("0（否）或1（是）"));
    return reasons;
}

// The fixed owner columns come first, followed by kzqname and lc pairs slot by slot; exportTable
// and importTable's slot handling rely on this order.
QStringList ownerFileColumns() {
    QStringList columns{"卡号",     "姓名",     "住址",     "电话",     "注销",     "限制类型",
                        "有效次数", "有效日期", "收费标准", "收费标志", "星期限制", "起始时间",
                        "截止时间", "时段标志", "创建日期", "创建时间", "备注信息"};
    for (int slot = 1; slot <= kBuildingSlots; ++slot)
        columns << QStringLiteral("kzqname%1").arg(slot) << QStringLiteral("lc%1").arg(slot);
    return columns;
}

// Each shape is built once on first use; the required columns are the key plus one name column.
const TableShape& shapeOf(TransferTable table) {
    static const TableShape devices{
        kDevices,
        QStringLiteral("ControlName"),
        {"ControlNo", "ControlName", "sxtime", "dxtime", "kzqtime", "fkldtime"},
        {"ControlNo", "ControlName"},
        [] { return deviceColumns(DeviceFields{}); },
        checkDevice};
    static const TableShape owners{kOwners,
                                   kCardNo,
                                   ownerFileColumns(),
                                   {"卡号", "姓名"},
                                   [] { return ownerColumns(OwnerFields{}); },
                                   checkOwner};
    static const TableShape property{
        kProperty,
        kCardNo,
        {"卡号", "持卡人姓名", "持卡人电话", "所属部门", "注销状态", "备注"},
        {"卡号", "持卡人姓名"},
        [] { return newPropertyCardColumns(PropertyFields{}); },
        checkPropertyCard};
    // Any value other than Devices or Owners falls through to the property-card shape.
    switch (table) {
    case TransferTable::Devices:
        return devices;
    case TransferTable::Owners:
        return owners;
    case TransferTable::PropertyCards:
        break;
    }
    return property;
}

// The device key is reported under a fixed label, and both card tables under the card-number
// column's name.
QString keyLabel(const TableShape& shape) {
    return shape.key == u"ControlName" ? QStringLiteral("楼宇名称") : kCardNo;
}

// Names the required columns the header lacks and the columns it has that the
// table does not know (a misspelt name would otherwise drop its column).
QString headerProblem(const QStringList& header, const TableShape& shape) {
    QStringList missing;
    QStringList unknown;
    QStringList repeated;
    for (const QString& column : shape.required)
        if (!header.contains(column))
            missing << column;
    // A column unknown to the table is listed once as unknown and never also as repeated; a known
    // column named twice is listed once as repeated.
    for (const QString& column : header) {
        if (!shape.columns.contains(column) && !unknown.contains(column))
            unknown << column;
        else if (header.count(column) > 1 && !repeated.contains(column))
            repeated << column;
    }
    QStringList parts;
    if (!missing.isEmpty())
        parts << QStringLiteral("缺少列 %1").arg(missing.join(QStringLiteral("、")));
    if (!unknown.isEmpty())
        parts << QStringLiteral("不认识的列 %1").arg(unknown.join(QStringLiteral("、")));
    if (!repeated.isEmpty())
        parts << QStringLiteral("重复的列 %1").arg(repeated.join(QStringLiteral("、")));
    // An empty result means the header is acceptable. Otherwise every problem goes into one
    // message, and the usable columns are appended only when some column was unknown.
    if (parts.isEmpty())
        return QString();
    QString problem = QStringLiteral("标题行不对（%1）").arg(parts.join(QStringLiteral("；")));
    if (!unknown.isEmpty())
        problem += QStringLiteral("，可用的列：%1").arg(shape.columns.join(u','));
    return problem;
}

// Every value of one column as text; the set collapses repeated values.
QSet<QString> columnValues(const TDM4& db, const QString& table, const QString& column) {
    QSet<QString> values;
    for (QSqlQuery query =
             db.exec(QStringLiteral("SELECT %1 FROM %2").arg(quoted(column), quoted(table)));
         query.isValid(); query.next())
        values.insert(query.value(0).toString());
    return values;
}

// Thrown from the progress step to leave the row loops and the transaction lambda at once when the
// caller cancels.
struct ImportCancelled {};

// What makes two keys one: a card holds its number, so "7" and "07" are one
// card; a building is its name.
QString sameKey(const TableShape& shape, const QString& key) {
    // Card keys are compared under cardNumberKey, and device names exactly as typed.
    return shape.key == kCardNo ? cardNumberKey(key) : key;
}

} // namespace

// The inverse of transferTableWord: the comparison is exact, and an unknown word gives nullopt.
std::optional<TransferTable> transferTableNamed(const QString& word) {
    for (const TransferTable table :
         {TransferTable::Devices, TransferTable::Owners, TransferTable::PropertyCards})
        if (transferTableWord(table) == word)
            return table;
    return std::nullopt;
}

// Any value other than Devices and Owners is named "property".
QString transferTableWord(TransferTable table) {
    switch (table) {
    case TransferTable::Devices:
        return QStringLiteral("devices");
    case TransferTable::Owners:
        return QStringLiteral("owners");
    case TransferTable::PropertyCards:
        break;
    }
    return QStringLiteral("property");
}

QStringList transferColumns(TransferTable table) {
    return shapeOf(table).columns;
}

// The header line comes first, then one CSV line per stored row in id order; rows counts data
// lines only, not the header.
TableExport exportTable(const TDM4& db, TransferTable table) {
    const TableShape& shape = shapeOf(table);
    QStringList selected;
    for (const QString& column : shape.columns)
        selected << quoted(column);
    QString text = csvLine(shape.columns);
    int rows = 0;
    const bool owners = table == TransferTable::Owners;
    // -1 for the device and property shapes, and used only when owners is true.
    const qsizetype firstSlot = shape.columns.indexOf(QStringLiteral("kzqname1"));
    for (QSqlQuery query = db.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY \"id\"")
                                       .arg(selected.join(u','), quoted(shape.table)));
         query.isValid(); query.next()) {
        QStringList fields;
        fields.reserve(shape.columns.size());
        for (int i = 0; i < shape.columns.size(); ++i)
            fields << query.value(i).toString();
        // Floors are exported as floor lists, while a slot without a building exports empty
        // floors.
        if (owners) {
            // A free slot has no floors, whatever its floor column holds.
            for (qsizetype name = firstSlot; name < fields.size(); name += 2)
                fields[name + 1] =
                    fields[name].isEmpty() ? QString() : floorListFromFlags(fields[name + 1]);
        }
        appendCsvLine(text, fields);
        ++rows;
    }
    return {utf8ByteOrderMark() + text.toUtf8(), rows};
}

// True only when something was refused, the import was not cancelled, and every refusal was solely
// that the key exists. Rerunning those rows with updateExisting set would leave them with no
// reason.
bool ImportOutcome::onlyExistingRows() const {
    if (problems.isEmpty() || cancelled)
        return false;
    for (const ImportProblem& problem : problems)
        if (!problem.onlyKeyExists)
            return false;
    return true;
}

// One line per refused file line, giving its line number and its reasons joined into one text.
QString ImportOutcome::report() const {
    QStringList lines;
    for (const ImportProblem& problem : problems)
        lines << QStringLiteral("第%1行：%2")
                     .arg(problem.line)
                     .arg(problem.reasons.join(QStringLiteral("；")));
    return lines.join(u'\n');
}

ImportOutcome importTable(TDM4& db, TransferTable table, const QByteArray& bytes,
                          const ImportOptions& options) {
    const TableShape& shape = shapeOf(table);
    ImportOutcome outcome;
    // Records a single whole-file refusal and returns the outcome at once; it serves problems
    // found before any row is read.
    const auto refuse = [&](int line, const QString& reason) {
        outcome.problems << ImportProblem{line, {reason}, false};
        return outcome;
    };

    // Stages run in order: encoding, CSV syntax, emptiness, then the header. Each one stops the
    // import at its first failure.
    const DecodedText decoded = decodeUtf8(bytes);
    if (decoded.badLine > 0)
        return refuse(decoded.badLine, QStringLiteral("文件不是UTF-8编码的文字"));
    const CsvParse parsed = parseCsv(decoded.text);
    if (!parsed.error.isEmpty())
        return refuse(parsed.errorLine, parsed.error);
    if (parsed.records.isEmpty())
        return refuse(1, QStringLiteral("文件是空的，没有标题行"));
    const QStringList header = parsed.records.first().fields;
    if (const QString problem = headerProblem(header, shape); !problem.isEmpty())
        return refuse(parsed.records.first().line, problem);

    // The records after the header are the rows; a lone empty field is how an empty line parses.
    QList<CsvRecord> records = parsed.records.mid(1);
    // An empty line, often the last of a file saved by hand, holds no row.
    records.removeIf([](const CsvRecord& record) {
        return record.fields.size() == 1 && record.fields.first().isEmpty();
    });
    // Each row counts two steps, one when it is checked and one when it is written. If nothing is
    // refused, the updated and added lists together hold every row, so done ends at exactly total:
    // 500 rows give total 1000, with reports at 200, 400 and so on up to 1000.
    const int total = int(records.size()) * 2;
    int done = 0;
    const auto step = [&] {
        ++done;
        // Progress is reported every 200 steps and at the last one; a callback answering false
        // cancels the import.
        if (options.progress && (done % 200 == 0 || done == total) &&
            !options.progress(done, total))
            throw ImportCancelled{};
    };

    try {
        // Everything from reading the existing keys to the last insert runs inside this one
        // transaction call.
        db.transaction([&] {
            CheckContext context;
            if (table == TransferTable::Owners)
                context.buildings = columnValues(db, kDevices, QStringLiteral("ControlName"));
            // A single clock reading serves the whole import, so every filled-in creation date and
            // time agree.
            const QDateTime now = Clock::now();
            context.today = now.toString(QStringLiteral("yyyy/MM/dd"));
            context.now = now.toString(QStringLiteral("HH:mm:ss"));
            // Each key of the table under what makes keys one, with its stored
            // text: an existing row is updated under the key it has.
            const QSet<QString> existingTexts = columnValues(db, shape.table, shape.key);
            // Each matching form maps to one stored text. Under sameKey, a file's "7" finds a
            // stored "07"; if two stored keys share a form, the later insertion wins.
            QHash<QString, QString> existing;
            for (const QString& stored : existingTexts)
                existing.insert(sameKey(shape, stored), stored);

            // Where each of the table's columns stands in this file (-1 for
            // one the file leaves out), and what a left-out one holds.
            QList<qsizetype> fromHeader;
            QStringList leftOut;
            // A left-out column takes the new-row value of the add window, or empty text when that
            // row has no such column.
            const Row fresh = shape.fresh();
            for (const QString& column : shape.columns) {
                // indexOf finds the first occurrence; a repeated header column has already been
                // refused.
                fromHeader << header.indexOf(column);
                leftOut << (fromHeader.last() < 0 ? fresh.value(column, QStringLiteral(""))
                                                  : QString());
            }

            QHash<QString, int> firstLineOfKey;
            QList<FileRow> added;
            QList<FileRow> updated;
            for (const CsvRecord& record : std::as_const(records)) {
                step();
                // A record whose field count differs from the header's is refused without further
                // checks: a 5-field record under a 6-column header gets this single reason.
                if (record.fields.size() != header.size()) {
                    outcome.problems << ImportProblem{record.line,
                                                      {QStringLiteral("有%1个字段，应有%2个")
                                                           .arg(record.fields.size())
                                                           .arg(header.size())},
                                                      false};
                    continue;
                }
                QStringList values;
                values.reserve(fromHeader.size());
                // Rearranges the file's order into the table's column order, filling in left-out
                // columns.
                for (qsizetype i = 0; i < fromHeader.size(); ++i)
                    values << (fromHeader[i] < 0 ? leftOut[i] : record.fields[fromHeader[i]]);
                const FileRow file(shape.positions, values);
                FileRow stored;
                // The check runs before the key tests, so one refusal lists every reason found for
                // the line.
                QStringList reasons = shape.check(file, context, stored);
                const QString key = file.value(shape.key);
                bool exists = false;
                // An empty key is never matched against other lines or the table, because the
                // check has already refused it.
                if (!key.isEmpty()) {
                    // The first line with a key claims it; each later line whose key has the same
                    // form is refused, citing that first line.
                    if (const auto first = firstLineOfKey.constFind(sameKey(shape, key));
                        first != firstLineOfKey.cend())
                        reasons << QStringLiteral("%1“%2”与第%3行重复")
                                       .arg(keyLabel(shape), key)
                                       .arg(*first);
                    else
                        firstLineOfKey.insert(sameKey(shape, key), record.line);
                    exists = existing.contains(sameKey(shape, key));
                    // When the file spells an existing key differently, such as "7" for a stored
                    // "07", the stored row takes the stored spelling so that the update finds it
                    // by exact key.
                    if (exists && !existingTexts.contains(key))
                        stored.insert(shape.key, existing.value(sameKey(shape, key)));
                    if (exists && !options.updateExisting)
                        reasons << QStringLiteral("%1“%2”已存在").arg(keyLabel(shape), key);
                }
                if (!reasons.isEmpty()) {
                    // onlyKeyExists is set only when the sole reason is that the key exists and
                    // updates are not allowed.
                    outcome.problems
                        << ImportProblem{record.line, reasons,
                                         exists && !options.updateExisting && reasons.size() == 1};
                    continue;
                }
                (exists ? updated : added) << stored;
            }
            // Any refusal stops the import before anything is written, so nothing is added or
            // updated and both counts stay zero.
            if (!outcome.problems.isEmpty())
                return;

            // An update changes the columns the file has; what it leaves out
            // stays as stored. An owner's building slots are one list, though:
            // a file with any of them gives all of them.
            const qsizetype firstSlot = shape.columns.indexOf(QStringLiteral("kzqname1"));
            const bool fileHasSlots =
                firstSlot >= 0 && std::any_of(fromHeader.cbegin() + firstSlot, fromHeader.cend(),
                                              [](qsizetype at) { return at >= 0; });
            QStringList changed;
            // The key is never changed, since it identifies the row. An owner file with only 卡号,
            // 姓名 and kzqname2 changes 姓名 and every slot column, names and floors alike, leaving
            // the other fixed columns as stored.
            for (qsizetype i = 0; i < shape.columns.size(); ++i)
                if (shape.columns[i] != shape.key &&
                    (fromHeader[i] >= 0 || (fileHasSlots && i >= firstSlot)))
                    changed << shape.columns[i];
            for (const FileRow& row : std::as_const(updated)) {
                step();
                Row changes;
                for (const QString& column : std::as_const(changed))
                    changes.insert(column, row.value(column));
                // Each row is matched by its key in the stored spelling set above.
                db.update(shape.table, shape.key, row.value(shape.key), changes);
            }
            // The ids continue the table order, so the rows keep the file's order.
            const qint64 firstId = lastId(db, shape.table) + 1;
            // The columns are id followed by every file column, and each added row's values
            // already follow that order, with left-out columns holding their leftOut values.
            insertRows(db, shape.table, QStringList{QStringLiteral("id")} + shape.columns,
                       added.size(), [&](qsizetype row, QVariantList& values) {
                           step();
                           values[0] = firstId + row;
                           const QStringList& texts = added[row].values();
                           for (qsizetype i = 0; i < texts.size(); ++i)
                               values[i + 1] = texts[i];
                       });
            // The counts are set only when the whole import has been written.
            outcome.added = int(added.size());
            outcome.updated = int(updated.size());
        });
    } catch (const ImportCancelled&) {
        // A cancel discards every problem and count gathered so far; the outcome only says that it
        // was cancelled.
        outcome = ImportOutcome{};
        outcome.cancelled = true;
    }
    return outcome;
}

} // namespace corvanta
