/*
 * Tests how the three transfer tables move between CSV bytes and a CardStore: the devices
 * (buildings), the owners and the property cards. init gives each test two empty fixture
 * databases, m_source to export from and m_target to import into, and fixes the clock. The helpers
 * in the anonymous namespace build owner rows and CSV lines from transferColumns, so a file's
 * header and fields stay in the same column order. The tests check that export writes a UTF-8
 * mark, CRLF line ends, floor lists and guarded text cells. They check that import stores either
 * the whole file or nothing, reports each bad line by its line number, and changes stored rows
 * only when updating is turned on.
 */
#include "core/base/clock.h"
#include "core/transfer/csv.h"
#include "core/transfer/table_transfer.h"
#include "support/database_fixture.h"
#include "support/floor_flags.h"
#include "support/table_rows.h"

#include <QTest>

using namespace corvanta;

namespace {

// Store table names read back with rows, count and firstRow: kDevices holds buildings keyed by
// ControlNo and ControlName, kOwners the owner cards, and kProperty the property cards.
const QString kDevices = QStringLiteral("controlinfo");
const QString kOwners = QStringLiteral("UserIcinfo");
const QString kProperty = QStringLiteral("wuyecard");

// Takes the rows by value and strips "id" from each, so rows from two databases can be compared by
// their other columns alone.
QList<Row> withoutIds(QList<Row> rows) {
    for (Row& row : rows)
        row.remove(QStringLiteral("id"));
    return rows;
}

// An owner row as the windows store it, every column set and none at its
// default, the texts from one given text.
Row ownerWithText(const QString& cardNo, const QString& text) {
    // Address and phone take only the text's first 14 and 12 characters. So the 22-character
    // formula text of the round-trip data is cut in those two columns, while the name and remark
    // keep it whole.
    return withEmptySlots(fullOwnerRow(cardNo, {{"姓名", text},
                                                {"住址", text.left(14)},
                                                {"电话", text.left(12)},
                                                {"限制类型", "11"},
                                                {"有效次数", "55"},
                                                {"有效日期", "2030/05/06"},
                                                {"星期限制", "1000001"},
                                                {"起始时间", "08:00:00"},
                                                {"截止时间", "18:30:00"},
                                                {"时段标志", "1"},
                                                {"创建日期", "2026/03/04"},
                                                {"创建时间", "05:06:07"},
                                                {"备注信息", text}}));
}

// One line of an owner file: a good owner in building A栋, with some columns
// changed.
QString ownerLine(const QString& cardNo, const Row& changes = {}) {
    // Slot 1 defaults to building A栋 with floors written as the file writes them ("1-3"), not as
    // the stored flag string; changes are laid over these defaults.
    const Row row =
        fullOwnerRow(cardNo, withChanges({{"kzqname1", "A栋"}, {"lc1", "1-3"}}, changes));
    // Fields follow transferColumns(Owners), and a column the row lacks becomes an empty field, so
    // the line lines up with the header that fileOf writes.
    QStringList fields;
    for (const QString& column : transferColumns(TransferTable::Owners))
        fields << row.value(column, QStringLiteral(""));
    return csvLine(fields);
}

QByteArray fileOf(TransferTable table, const QStringList& lines) {
    return utf8ByteOrderMark() + (csvLine(transferColumns(table)) + lines.join(QString())).toUtf8();
}

// Imports file over db's owners with updating on and checks that all of it
// was stored, one stored owner updated and `added` new ones added; rows gets
// the owners as stored afterwards.
void importUpdatingOneOwner(CardStore& db, const QByteArray& file, int added, QList<Row>& rows) {
    // {true, {}} is the option set the tests use to turn updating of existing rows on.
    const ImportOutcome updated = importTable(db, TransferTable::Owners, file, {true, {}});
    // QVERIFY2 prints the import's report when the check fails, so a failure shows which line was
    // refused and why.
    QVERIFY2(updated.stored(), qPrintable(updated.report()));
    QCOMPARE(updated.updated, 1);
    QCOMPARE(updated.added, added);
    // A failing check returns from this helper only, not from the test, so rows is filled only
    // when every check passed and callers test QTest::currentTestFailed() before reading it.
    rows = db.rows(kOwners);
}

} // namespace

// Each private slot is one test function; the *_data slots feed their namesakes one row at a time,
// and init and cleanup run around every row.
class TestTableTransfer : public QObject {
    Q_OBJECT

    DatabaseFixture m_source{QStringLiteral("transfer_source")};
    // Database that imports write to; the refusal tests seed it with building 1 (A栋), owner 7 and
    // property card 65001.
    DatabaseFixture m_target{QStringLiteral("transfer_target")};

private slots:
    // Runs before every test function and every data row, so no row sees rows left by an earlier
    // one.
    void init() {
        m_source.freshDatabase();
        m_target.freshDatabase();
        // The fixed moment matches the 创建日期 and 创建时间 that ownerWithText writes, and it is what
        // ownerWithoutItsSavingMomentIsSavedNow expects an import to fill in.
        Clock::setFixed(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    }
    // Undoes the fixed clock after each test function.
    void cleanup() { Clock::reset(); }
    // Closes both fixture databases once, after the last test function.
    void cleanupTestCase() {
        m_source.close();
        m_target.close();
    }

    void exportIsUtf8WithMarkHeaderAndFloorLists() {
        m_source.addDevice(QStringLiteral("3"), QStringLiteral("A栋"));
        Row owner = ownerWithText(QStringLiteral("12"), QStringLiteral("张三"));
        // Slot 1 stays free and slot 2 is used. Floors 1 to 5 run together and export as "1-5",
        // while 8 and 80 stay single, giving "1-5,8,80".
        setSlot(owner, 2, QStringLiteral("A栋"), floorFlags({1, 2, 3, 4, 5, 8, 80}));
        // A free slot has no floors, whatever its floor column holds.
        owner.insert(QStringLiteral("lc5"), floorFlags({9}));
        addOwner(m_source.db(), owner);

        // rows in the result counts the data rows only; the header is not counted.
        const TableExport exported = exportTable(m_source.db(), TransferTable::Owners);
        QCOMPARE(exported.rows, 1);
        QVERIFY(exported.bytes.startsWith(utf8ByteOrderMark()));
        // Parsing what was exported gives exactly two records: the header, which must equal the
        // transfer columns, and the one owner.
        const CsvParse parsed = parseCsv(decodeUtf8(exported.bytes).text);
        QCOMPARE(parsed.records.size(), 2);
        QCOMPARE(parsed.records[0].fields, transferColumns(TransferTable::Owners));
        const QStringList& fields = parsed.records[1].fields;
        // Looks a field up by column name through the header order, so the checks do not depend on
        // where a column sits.
        const auto field = [&](const QString& column) {
            return fields.value(transferColumns(TransferTable::Owners).indexOf(column));
        };
        QCOMPARE(field("kzqname2"), QStringLiteral("A栋"));
        QCOMPARE(field("lc2"), QStringLiteral("1-5,8,80"));
        // lc5 held flags for floor 9, but slot 5 has no building, so its floor cell is exported
        // empty.
        QCOMPARE(field("lc5"), QString());
        QCOMPARE(field("姓名"), QStringLiteral("张三"));
        // Records end with CRLF, not with a bare LF.
        QVERIFY(exported.bytes.contains("\r\n"));
    }

    // Export, then import into an empty database: the same rows, for values a
    // spreadsheet or a hand makes awkward.
    void roundTripGivesTheSameRows_data() {
        // Each text goes into names, remarks, phones, addresses and building names. The texts from
        // formula on start with a character that export guards with an apostrophe (see
        // exportedCellsNeverStartAFormula), and import must take the apostrophe off again. The
        // last row starts with an apostrophe of its own, which must survive.
        QTest::addColumn<QString>("text");
        QTest::newRow("comma") << QStringLiteral("A,B");
        QTest::newRow("quotes") << QStringLiteral("say \"hi\"");
        QTest::newRow("line breaks") << QStringLiteral("第一行\n第二行\r\n三");
        QTest::newRow("apostrophe") << QStringLiteral("O'Brien");
        QTest::newRow("Chinese") << QStringLiteral("张三丰（物业）");
        QTest::newRow("blanks at the edges") << QStringLiteral(" 留空 ");
        QTest::newRow("empty") << QString("");
        QTest::newRow("formula") << QStringLiteral("=HYPERLINK(\"http://x\")");
        QTest::newRow("at sign") << QStringLiteral("@SUM(A1)");
        QTest::newRow("plus") << QStringLiteral("+1楼");
        QTest::newRow("minus") << QStringLiteral("-1");
        QTest::newRow("tab first") << QStringLiteral("\t制表");
        QTest::newRow("carriage return first") << QStringLiteral("\r回车");
        QTest::newRow("apostrophe and formula") << QStringLiteral("'=1+1");
    }
    // Exports all three tables from m_source and imports each into the empty m_target, then
    // expects the stored rows of both databases to match, leaving ids aside.
    void roundTripGivesTheSameRows() {
        QFETCH(QString, text);
        CardStore& source = m_source.db();
        // Device 0 with sxtime 250 and fkldtime 240 sits at the low end of the device numbers and
        // at the top of the two time ranges that the refusal reports name.
        addDevice(source, withChanges(addedDeviceRow("0", QStringLiteral("楼") + text),
                                      {{"sxtime", "250"}, {"fkldtime", "240"}}));
        // 254 is the highest device number import takes; 255 is refused.
        addDevice(source, addedDeviceRow("254", "B栋"));

        // Every slot and every floor form: runs, singles, all, none, and
        // free slots between used ones.
        Row first = ownerWithText(QStringLiteral("0"), text);
        setSlot(first, 1, QStringLiteral("楼") + text, floorFlags({1, 2, 3, 4, 5, 8, 80}));
        // All 80 floors flagged; export is expected to bring this back unchanged through whatever
        // list form it writes.
        setSlot(first, 3, QStringLiteral("B栋"), QString(80, u'1'));
        // 注销 "0" is the cancelled state in the import's wording, so a cancelled owner must
        // round-trip too.
        first.insert(QStringLiteral("注销"), QStringLiteral("0"));
        // 64999 is the largest owner card number import accepts.
        Row second = ownerWithText(QStringLiteral("64999"), text);
        second.insert(QStringLiteral("限制类型"), QStringLiteral("00"));
        second.insert(QStringLiteral("有效次数"), QStringLiteral("0"));
        second.insert(QStringLiteral("有效日期"), QStringLiteral("2099/01/01"));
        second.insert(QStringLiteral("时段标志"), QStringLiteral("0"));
        second.insert(QStringLiteral("星期限制"), QStringLiteral("0000000"));
        // Slot 8 has a building but no floors at all; slot 5 has only floor 80, and slots 1 to 4,
        // 6 and 7 stay free between them.
        setSlot(second, 8, QStringLiteral("B栋"), QString(80, u'0'));
        setSlot(second, 5, QStringLiteral("楼") + text, floorFlags({80}));
        addOwner(source, first);
        addOwner(source, second);
        // All eight slots at once, each with a floor form of its own.
        const QList<QString> forms{QString(80, u'1'),
                                   QString(80, u'0'),
                                   floorFlags({1}),
                                   floorFlags({80}),
                                   QStringLiteral("10").repeated(40),
                                   QString(40, u'1') + QString(40, u'0'),
                                   QString(40, u'0') + QString(40, u'1'),
                                   floorFlags({2, 3, 79})};
        // Card 65 gets eight buildings of its own, devices 11 to 18. Together with devices 0 and
        // 254 that makes the ten device rows the export must count.
        Row third = ownerWithText(QStringLiteral("65"), text);
        for (int slot = 1; slot <= 8; ++slot) {
            const QString building = QStringLiteral("%1号楼").arg(slot) + text;
            addDevice(source, addedDeviceRow(QString::number(slot + 10), building));
            setSlot(third, slot, building, forms[slot - 1]);
        }
        addOwner(source, third);

        // 65001 and 65300 are both ends of the property card range; one is cancelled (1) and one
        // is not (0).
        for (const QString& cardNo : {QStringLiteral("65001"), QStringLiteral("65300")})
            addPropertyCard(source, cardNo,
                            {{"持卡人姓名", text},
                             {"持卡人电话", text.left(12)},
                             {"所属部门", text.left(14)},
                             {"注销状态", cardNo == u"65001" ? "1" : "0"},
                             {"备注", text}});

        // Devices go first so that the buildings the owners name already exist in m_target;
        // otherwise importing the owners would be refused with the unknown-building fault.
        for (const TransferTable table :
             {TransferTable::Devices, TransferTable::Owners, TransferTable::PropertyCards}) {
            const TableExport exported = exportTable(source, table);
            // Expected counts: 2 property cards, 3 owners and 10 devices (0, 254 and 11 to 18).
            QCOMPARE(exported.rows, table == TransferTable::PropertyCards ? 2
                                    : table == TransferTable::Owners      ? 3
                                                                          : 10);
            // No options here, so updating is off; the target starts empty, so every row must be
            // added and none updated.
            const ImportOutcome outcome = importTable(m_target.db(), table, exported.bytes);
            QVERIFY2(outcome.stored(), qPrintable(outcome.report()));
            QCOMPARE(outcome.added, exported.rows);
        }
        for (const QString& table : {kDevices, kOwners, kProperty})
            QCOMPARE(withoutIds(m_target.db().rows(table)), withoutIds(source.rows(table)));
    }

    // Columns are matched by header name. The third field, 9, must land in sxtime, and the first,
    // 240, in fkldtime.
    void headerColumnsMayComeInAnyOrder() {
        const QByteArray file = "\xEF\xBB\xBF"
                                "fkldtime,ControlName,sxtime,ControlNo,kzqtime,dxtime\r\n"
                                "240,A栋,9,3,7,8\r\n";
        const ImportOutcome outcome = importTable(m_target.db(), TransferTable::Devices, file);
        QVERIFY2(outcome.stored(), qPrintable(outcome.report()));
        const Row row = *m_target.db().firstRow(kDevices);
        QCOMPARE(row.value("ControlName"), QStringLiteral("A栋"));
        QCOMPARE(row.value("ControlNo"), QStringLiteral("3"));
        QCOMPARE(row.value("sxtime"), QStringLiteral("9"));
        QCOMPARE(row.value("fkldtime"), QStringLiteral("240"));
    }

    // A file with one bad row stores nothing, and the report names that row's
    // line and why; the good row before it is not stored either.
    void refusedImportsStoreNothing_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("report");
        const int owners = int(TransferTable::Owners);
        const int devices = int(TransferTable::Devices);
        const int property = int(TransferTable::PropertyCards);
        const auto ownerFile = [](const QStringList& lines) {
            return fileOf(TransferTable::Owners, QStringList{ownerLine("1")} + lines);
        };
        // 65000 is one past the owner maximum of 64999.
        QTest::newRow("card number too large")
            << owners << ownerFile({ownerLine("65000")}) << "第3行：卡号“65000”超出最大值64999";
        QTest::newRow("card number not a number")
            << owners << ownerFile({ownerLine("1 2")}) << "第3行：卡号“1 2”不是有效卡号";
        QTest::newRow("duplicate inside the file")
            << owners << ownerFile({ownerLine("8"), ownerLine("8")}) << "第4行：卡号“8”与第3行重复";
        // Owner 7 is seeded in refusedImportsStoreNothing before the import runs.
        QTest::newRow("duplicate in the database")
            << owners << ownerFile({ownerLine("7")}) << "第3行：卡号“7”已存在";
        // Only A栋 exists in the target, so Z栋 cannot be found.
        QTest::newRow("unknown building")
            << owners << ownerFile({ownerLine("8", {{"kzqname1", "Z栋"}})})
            << "第3行：楼宇“Z栋”不存在";
        QTest::newRow("floor 81") << owners << ownerFile({ownerLine("8", {{"lc1", "1-5,81"}})})
                                  << "第3行：lc1：楼层81超出1到80的范围";
        // lc2 lists a floor while kzqname2 stays empty, since ownerLine sets only slot 1.
        QTest::newRow("floors without a building")
            << owners << ownerFile({ownerLine("8", {{"lc2", "4"}})})
            << "第3行：lc2有楼层，kzqname2却没有楼宇";
        // Clearing slot 1 leaves the owner with no slot that names a building.
        QTest::newRow("no building")
            << owners << ownerFile({ownerLine("8", {{"kzqname1", ""}, {"lc1", ""}})})
            << "第3行：没有可用楼宇";
        // A date that does not exist is refused with the same message as a date written in another
        // form.
        QTest::newRow("bad date") << owners
                                  << ownerFile({ownerLine("8", {{"有效日期", "2026/02/30"}})})
                                  << "第3行：有效日期“2026/02/30”不是“2099/01/01”形式的日期";
        QTest::newRow("date in another form")
            << owners << ownerFile({ownerLine("8", {{"有效日期", "2026-01-01"}})})
            << "第3行：有效日期“2026-01-01”不是“2099/01/01”形式的日期";
        QTest::newRow("bad time") << owners
                                  << ownerFile({ownerLine("8", {{"起始时间", "24:00:00"}})})
                                  << "第3行：起始时间“24:00:00”不是“01:00:00”形式的时间";
        QTest::newRow("weekday mask") << owners << ownerFile({ownerLine("8", {{"星期限制", "12"}})})
                                      << "第3行：星期限制“12”应为7个0或1";
        QTest::newRow("name too long")
            << owners << ownerFile({ownerLine("8", {{"姓名", QString(31, u'张')}})})
            << "第3行：姓名超过30个字";
        // Faults on one line are joined by "；" in the order the checks find them.
        QTest::newRow("two reasons on one line")
            << owners << ownerFile({ownerLine("8", {{"注销", "2"}, {"限制类型", "12"}})})
            << "第3行：注销“2”应为1（使用中）或0（已注销）；限制类型“12”应为00、01、10或11";
        // Each bad line gets its own report line, joined by "\n".
        QTest::newRow("every bad line is told")
            << owners << ownerFile({ownerLine("65000"), ownerLine("8", {{"lc1", "81"}})})
            << "第3行：卡号“65000”超出最大值64999\n第4行：lc1：楼层81超出1到80的范围";
        QTest::newRow("quoted line break counts as a line")
            << owners << ownerFile({ownerLine("8", {{"备注信息", "一\n二"}}), ownerLine("65000")})
            << "第5行：卡号“65000”超出最大值64999";
        // 33 is the number of owner transfer columns; the line has only 2 fields.
        QTest::newRow("too few fields")
            << owners << ownerFile({"9,王五\r\n"}) << "第3行：有2个字段，应有33个";
        // This file has no UTF-8 mark, and the only complaint is about the header.
        QTest::newRow("header without a required column")
            << owners << QByteArray("卡号,电话,kzqname1\r\n1,555,A栋\r\n")
            << "第1行：标题行不对（缺少列 姓名）";
        // A header of just 卡号 and 姓名 passes the header check; the data line then fails for lack of
        // a building.
        QTest::newRow("required columns, but no building")
            << owners << QByteArray("卡号,姓名\r\n1,张三\r\n") << "第2行：没有可用楼宇";
        // A property-card header given to a devices import: the report lists the missing columns,
        // the unknown ones and every column the table takes.
        QTest::newRow("header of another table")
            << devices << fileOf(TransferTable::PropertyCards, {})
            << "第1行：标题行不对（缺少列 ControlNo、ControlName；不认识的列 "
               "卡号、持卡人姓名、持卡人电话、所属部门、注销状态、备注），可用的列："
               "ControlNo,ControlName,sxtime,dxtime,kzqtime,fkldtime";
        // A header alone, with no data lines, is enough to be refused for a repeated column.
        QTest::newRow("repeated column") << property << QByteArray("卡号,持卡人姓名,卡号\r\n")
                                         << "第1行：标题行不对（重复的列 卡号）";
        // Bytes the expected report calls non-UTF-8 replace the name, and the fault is placed on
        // the line that holds them.
        QTest::newRow("not UTF-8")
            << owners
            << ownerFile({ownerLine("8", {{"姓名", "王五"}})}).replace("王五", "\xCD\xF5\xCE\xE5")
            << "第3行：文件不是UTF-8编码的文字";
        QTest::newRow("unclosed quote")
            << owners << ownerFile({"\"8,x\r\n"}) << "第3行：引号没有结束";
        QTest::newRow("empty file") << owners << QByteArray() << "第1行：文件是空的，没有标题行";
        QTest::newRow("device name taken")
            << devices
            << fileOf(TransferTable::Devices, {"3,B栋,5,1,5,120\r\n", "2,A栋,5,1,5,120\r\n"})
            << "第3行：楼宇名称“A栋”已存在";
        // The fields are ControlNo, ControlName, sxtime, dxtime, kzqtime and fkldtime. So sxtime
        // 0, dxtime 251 and fkldtime 241 fail, and kzqtime 5 passes.
        QTest::newRow("device times out of range")
            << devices << fileOf(TransferTable::Devices, {"3,B栋,0,251,5,241\r\n"})
            << "第2行：手动选层响应时间（sxtime）“0”不是1到250之间的整数；"
               "自动选层响应时间（dxtime）“251”不是1到250之间的整数；"
               "访客联动等待时间（fkldtime）“241”不是1到240之间的整数";
        QTest::newRow("device number not a byte")
            << devices << fileOf(TransferTable::Devices, {"255,B栋,5,1,5,120\r\n"})
            << "第2行：设备编号“255”不是0到254之间的整数";
        // "01" is taken as the number 1 of the seeded A栋, and the report quotes it as the file
        // wrote it.
        QTest::newRow("device number of a stored building")
            << devices << fileOf(TransferTable::Devices, {"01,B栋,5,1,5,120\r\n"})
            << "第2行：设备编号 01 已被楼宇 A栋 使用";
        QTest::newRow("device number of an earlier line")
            << devices
            << fileOf(TransferTable::Devices, {"2,B栋,5,1,5,120\r\n", "002,C栋,5,1,5,120\r\n"})
            << "第3行：设备编号 002 已被楼宇 B栋 使用";
        QTest::newRow("device name empty")
            << devices << fileOf(TransferTable::Devices, {"3,,5,1,5,120\r\n"})
            << "第2行：楼宇名称不能为空";
        QTest::newRow("property card number out of range")
            << property
            << fileOf(TransferTable::PropertyCards,
                      {"65002,甲,,,0,\r\n", "65000,乙,,,0,\r\n", "65301,丙,,,0,\r\n"})
            << "第3行：卡号“65000”不在65001到65300之间\n第4行：卡号“65301”不在65001到65300之间";
        QTest::newRow("property card taken")
            << property << fileOf(TransferTable::PropertyCards, {"65001,甲,,,0,\r\n"})
            << "第2行：卡号“65001”已存在";
        QTest::newRow("property cancellation flag")
            << property << fileOf(TransferTable::PropertyCards, {"65002,甲,,,是,\r\n"})
            << "第2行：注销状态“是”应为0（否）或1（是）";
    }
    // Seeds one row in each table, snapshots all three, and after the refused import expects every
    // table as it was, not only the table imported into.
    void refusedImportsStoreNothing() {
        QFETCH(int, table);
        QFETCH(QByteArray, file);
        QFETCH(QString, report);
        CardStore& db = m_target.db();
        m_target.addDevice(QStringLiteral("1"), QStringLiteral("A栋"));
        m_target.addOwner(QStringLiteral("7"));
        addPropertyCard(db, "65001");
        // Order of the snapshots: devices, owners, property cards.
        const QList<Row> before[] = {db.rows(kDevices), db.rows(kOwners), db.rows(kProperty)};

        const ImportOutcome outcome = importTable(db, TransferTable(table), file);
        QVERIFY(!outcome.stored());
        QCOMPARE(outcome.report(), report);
        // A refused import reports nothing as added or updated.
        QCOMPARE(outcome.added + outcome.updated, 0);
        QCOMPARE(db.rows(kDevices), before[0]);
        QCOMPARE(db.rows(kOwners), before[1]);
        QCOMPARE(db.rows(kProperty), before[2]);
    }

    // Rows that exist are refused until the operator chooses to update them;
    // then exactly the rows the file names change.
    void updateExistingRowsTakesExactlyTheNamedRows() {
        CardStore& db = m_target.db();
        m_target.addDevice(QStringLiteral("1"), QStringLiteral("A栋"));
        for (const QString& cardNo : {QStringLiteral("7"), QStringLiteral("9")}) {
            Row row = ownerWithText(cardNo, QStringLiteral("旧名"));
            setSlot(row, 1, QStringLiteral("A栋"), floorFlags({1}));
            addOwner(db, row);
        }
        const QByteArray file =
            fileOf(TransferTable::Owners,
                   {ownerLine("7", {{"姓名", "新名"}, {"lc1", "2-3"}}), ownerLine("10")});

        const ImportOutcome refused = importTable(db, TransferTable::Owners, file);
        QVERIFY(!refused.stored());
        QVERIFY(refused.onlyExistingRows());
        QCOMPARE(refused.report(), QStringLiteral("第2行：卡号“7”已存在"));
        QCOMPARE(db.count(kOwners), 2);

        QList<Row> rows;
        // With updating on, card 7 is updated and card 10 added.
        importUpdatingOneOwner(db, file, 1, rows);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].value("卡号"), QStringLiteral("7"));
        QCOMPARE(rows[0].value("姓名"), QStringLiteral("新名"));
        // The file's floor list "2-3" is stored in flag form.
        QCOMPARE(rows[0].value("lc1"), floorFlags({2, 3}));
        // The file line carries every column, so the stored 有效日期 from ownerWithText gives way to
        // the line's value.
        QCOMPARE(rows[0].value("有效日期"), QStringLiteral("2099/01/01"));
        QCOMPARE(rows[1].value("卡号"), QStringLiteral("9"));
        // Card 9 is not in the file, so it keeps its old name and floors.
        QCOMPARE(rows[1].value("姓名"), QStringLiteral("旧名"));
        QCOMPARE(rows[1].value("lc1"), floorFlags({1}));
        // The new card comes after the stored rows.
        QCOMPARE(rows[2].value("卡号"), QStringLiteral("10"));
    }

    // Every text cell is written so a spreadsheet shows it and never runs it.
    void exportedCellsNeverStartAFormula() {
        m_source.addDevice(QStringLiteral("1"), QStringLiteral("A栋"));
        Row owner = ownerWithText(QStringLiteral("12"), QStringLiteral("=HYPERLINK(\"http://x\")"));
        owner.insert(QStringLiteral("电话"), QStringLiteral("-1"));
        setSlot(owner, 1, QStringLiteral("A栋"), floorFlags({1, 2, 3, 4, 5, 8}));
        addOwner(m_source.db(), owner);
        const QString text =
            decodeUtf8(exportTable(m_source.db(), TransferTable::Owners).bytes).text;
        // The text gets an apostrophe before "=", and the whole cell is quoted because it holds
        // quotes, which are doubled inside.
        QVERIFY2(text.contains(QStringLiteral(",\"'=HYPERLINK(\"\"http://x\"\")\",")),
                 qPrintable(text));
        // A cell starting with "-" also gets the apostrophe; it needs no quotes.
        QVERIFY2(text.contains(QStringLiteral(",'-1,")), qPrintable(text));
        // The floor list is quoted only because it contains a comma.
        QVERIFY2(text.contains(QStringLiteral(",\"1-5,8\",")), qPrintable(text));
        // A date starting with a digit is written as it is.
        QVERIFY2(text.contains(QStringLiteral(",2030/05/06,")), qPrintable(text));
    }

    // A card holds its number: a file row whose card number is an existing
    // one's, or an earlier line's, with other leading zeros is the same card.
    void cardNumbersAreComparedAsNumbers_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("report");
        const int owners = int(TransferTable::Owners);
        const int property = int(TransferTable::PropertyCards);
        // "007" in the file matches stored card 7.
        QTest::newRow("owner with zeros")
            << owners << fileOf(TransferTable::Owners, {ownerLine("007")})
            << "第2行：卡号“007”已存在";
        // Stored "09" matches the file's "9".
        QTest::newRow("owner without the stored zeros")
            << owners << fileOf(TransferTable::Owners, {ownerLine("9")}) << "第2行：卡号“9”已存在";
        QTest::newRow("two lines of one number")
            << owners << fileOf(TransferTable::Owners, {ownerLine("8"), ownerLine("0008")})
            << "第3行：卡号“0008”与第2行重复";
        // The seeded property card is stored as "065002", and the file's 65002 matches it.
        QTest::newRow("property with the stored zero")
            << property << fileOf(TransferTable::PropertyCards, {"65002,甲,,,0,\r\n"})
            << "第2行：卡号“65002”已存在";
    }
    // Seeds owners "7" and "09" and property card "065002", the forms the data rows above compare
    // against.
    void cardNumbersAreComparedAsNumbers() {
        QFETCH(int, table);
        QFETCH(QByteArray, file);
        QFETCH(QString, report);
        CardStore& db = m_target.db();
        m_target.addDevice(QStringLiteral("1"), QStringLiteral("A栋"));
        m_target.addOwner(QStringLiteral("7"));
        m_target.addOwner(QStringLiteral("09"));
        // Only a file from before the rule holds a property number with zeros.
        addPropertyCard(db, "065002");
        const QList<Row> before[] = {db.rows(kOwners), db.rows(kProperty)};
        const ImportOutcome outcome = importTable(db, TransferTable(table), file);
        QVERIFY(!outcome.stored());
        QCOMPARE(outcome.report(), report);
        QCOMPARE(db.rows(kOwners), before[0]);
        QCOMPARE(db.rows(kProperty), before[1]);
    }

    // Updating takes the existing row under the number it is stored with.
    void updateTakesTheRowOfTheSameNumber() {
        CardStore& db = m_target.db();
        m_target.addDevice(QStringLiteral("1"), QStringLiteral("A栋"));
        m_target.addOwner(QStringLiteral("007"), {{"姓名", "旧名"}});
        const QByteArray file = fileOf(TransferTable::Owners, {ownerLine("7", {{"姓名", "新名"}})});
        const ImportOutcome refused = importTable(db, TransferTable::Owners, file);
        QVERIFY(refused.onlyExistingRows());
        QList<Row> rows;
        importUpdatingOneOwner(db, file, 0, rows);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value("卡号"), QStringLiteral("007"));
        QCOMPARE(rows[0].value("姓名"), QStringLiteral("新名"));
    }

    void updateDoesNotTakeOtherFaults() {
        m_target.addDevice(QStringLiteral("1"), QStringLiteral("A栋"));
        m_target.addOwner(QStringLiteral("7"));
        const QByteArray file = fileOf(TransferTable::Owners, {ownerLine("7"), ownerLine("7"),
                                                               ownerLine("8", {{"lc1", "0"}})});
        const ImportOutcome refused = importTable(m_target.db(), TransferTable::Owners, file);
        // onlyExistingRows is false because faults other than existing cards are present.
        QVERIFY(!refused.onlyExistingRows());
        const ImportOutcome updating =
            importTable(m_target.db(), TransferTable::Owners, file, {true, {}});
        QVERIFY(!updating.stored());
        QCOMPARE(updating.report(), QStringLiteral("第3行：卡号“7”与第2行重复\n"
                                                   "第4行：lc1：楼层0超出1到80的范围"));
        // The file is refused, so only the seeded owner remains.
        QCOMPARE(m_target.db().count(kOwners), 1);
    }

    // An update changes what the file has; the columns it leaves out keep
    // what is stored, except that an owner's building slots go together.
    void updateKeepsWhatTheFileLeavesOut() {
        CardStore& db = m_target.db();
        m_target.addDevice(QStringLiteral("1"), QStringLiteral("A栋"));
        m_target.addDevice(QStringLiteral("2"), QStringLiteral("B栋"));
        Row stored = ownerWithText(QStringLiteral("7"), QStringLiteral("旧名"));
        setSlot(stored, 1, QStringLiteral("A栋"), floorFlags({1}));
        setSlot(stored, 2, QStringLiteral("B栋"), floorFlags({2}));
        addOwner(db, stored);
        // The header names slot 1 only. Naming any slot replaces every slot, so slot 2, which the
        // file leaves out, is cleared rather than kept.
        const QByteArray file = "卡号,姓名,kzqname1,lc1\r\n7,新名,B栋,3\r\n";

        const ImportOutcome updated = importTable(db, TransferTable::Owners, file, {true, {}});
        QVERIFY2(updated.stored(), qPrintable(updated.report()));
        QCOMPARE(updated.updated, 1);
        // Expected is the stored row with the name and slots changed; every other column, such as
        // 电话, keeps its stored value.
        Row expected = stored;
        expected.insert("姓名", "新名");
        setSlot(expected, 1, QStringLiteral("B栋"), floorFlags({3}));
        setSlot(expected, 2, QString(""), QString(""));
        QCOMPARE(withoutIds(db.rows(kOwners)), QList<Row>{expected});
    }

    // A sheet of a few columns updates those alone: each row is checked as it
    // will be stored, the stored values with the sheet's over them.
    void partialUpdateSheetChangesOnlyItsColumns_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<Row>("stored");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Row>("changes");
        Row owner = ownerWithText(QStringLiteral("7"), QStringLiteral("旧名"));
        setSlot(owner, 1, QStringLiteral("A栋"), floorFlags({1, 2}));
        // The file's card "07" finds stored card 7, and the card number itself is not among the
        // changes, so "7" stays.
        QTest::newRow("owners") << kOwners << owner
                                << QByteArray("卡号,姓名,电话\r\n07,新名,666\r\n")
                                << Row{{"姓名", "新名"}, {"电话", "666"}};
        // The stored building has sxtime 7 and fkldtime 200; only kzqtime is in the file, so the
        // other times stay.
        QTest::newRow("buildings")
            << kDevices
            << withChanges(addedDeviceRow("2", "B栋"), {{"sxtime", "7"}, {"fkldtime", "200"}})
            << QByteArray("ControlNo,ControlName,kzqtime\r\n2,B栋,9\r\n") << Row{{"kzqtime", "9"}};
        // 所属部门, 注销状态 and 备注 are not in the file and must keep their stored values.
        QTest::newRow("property cards")
            << kProperty
            << Row{{"卡号", "65001"},      {"持卡人姓名", "旧名"}, {"持卡人电话", "555"},
                   {"所属部门", "保安部"}, {"注销状态", "1"},      {"备注", "夜班"}}
            << QByteArray("卡号,持卡人姓名,持卡人电话\r\n65001,新名,666\r\n")
            << Row{{"持卡人姓名", "新名"}, {"持卡人电话", "666"}};
    }
    // Stores the row directly with db.append and updates it from the file. The changed row must
    // equal the stored row with the changes over it, ids aside.
    void partialUpdateSheetChangesOnlyItsColumns() {
        QFETCH(QString, table);
        QFETCH(Row, stored);
        QFETCH(QByteArray, file);
        QFETCH(Row, changes);
        CardStore& db = m_target.db();
        // The owner row names A栋 in slot 1; the row is checked as it will be stored, so this
        // building must exist.
        m_target.addDevice(QStringLiteral("1"), QStringLiteral("A栋"));
        db.append(table, stored);
        // Maps the store table name back to the TransferTable it is imported as.
        const TransferTable transfer = table == kOwners    ? TransferTable::Owners
                                       : table == kDevices ? TransferTable::Devices
                                                           : TransferTable::PropertyCards;
        const ImportOutcome updated = importTable(db, transfer, file, {true, {}});
        QVERIFY2(updated.stored(), qPrintable(updated.report()));
        QCOMPARE(updated.updated, 1);
        QCOMPARE(updated.added, 0);
        // last() is the seeded row here: for the buildings row, A栋 was added first; for the other
        // two tables it is the only row.
        QCOMPARE(withoutIds({db.rows(table).last()}), QList<Row>{withChanges(stored, changes)});
    }

    // A building updated by a file may keep its own number, or give it up to
    // another row of the same file.
    void updatedBuildingsKeepOrPassOnTheirNumbers() {
        CardStore& db = m_target.db();
        m_target.addDevice(QStringLiteral("1"), QStringLiteral("A栋"));
        m_target.addDevice(QStringLiteral("2"), QStringLiteral("B栋"));
        const QByteArray file =
            fileOf(TransferTable::Devices,
                   {"1,A栋,5,1,5,120\r\n", "3,B栋,5,1,5,120\r\n", "02,C栋,5,1,5,120\r\n"});
        const ImportOutcome outcome = importTable(db, TransferTable::Devices, file, {true, {}});
        QVERIFY2(outcome.stored(), qPrintable(outcome.report()));
        // Stored rows keep their order, the new row follows, and each number is stored as written,
        // "02" included.
        QCOMPARE(db.columnValues(kDevices, "ControlNo"), (QStringList{"1", "3", "02"}));
    }

    // With both saving-moment columns empty, import fills them from the clock fixed in init.
    void ownerWithoutItsSavingMomentIsSavedNow() {
        m_target.addDevice(QStringLiteral("1"), QStringLiteral("A栋"));
        const QByteArray file =
            fileOf(TransferTable::Owners, {ownerLine("8", {{"创建日期", ""}, {"创建时间", ""}})});
        QVERIFY(importTable(m_target.db(), TransferTable::Owners, file).stored());
        const Row row = *m_target.db().firstRow(kOwners);
        QCOMPARE(row.value("创建日期"), QStringLiteral("2026/03/04"));
        QCOMPARE(row.value("创建时间"), QStringLiteral("05:06:07"));
    }

    // Reports come at 200 steps at first; the total is 900 steps for the 450 lines. The callback's
    // return value says whether to go on.
    void progressIsToldAndCancellingStoresNothing() {
        m_target.addDevice(QStringLiteral("1"), QStringLiteral("A栋"));
        QStringList lines;
        for (int card = 1; card <= 450; ++card)
            lines << ownerLine(QString::number(card));
        const QByteArray file = fileOf(TransferTable::Owners, lines);

        QList<int> told;
        ImportOptions options;
        // Answers true while done is below 600 and false at 600, so that report is the last and
        // the import stops.
        options.progress = [&](int done, int total) {
            told << done;
            return total == 900 && done < 600;
        };
        const ImportOutcome cancelled =
            importTable(m_target.db(), TransferTable::Owners, file, options);
        QVERIFY(cancelled.cancelled);
        QVERIFY(!cancelled.stored());
        // Even rows that were checked before the cancel are not stored.
        QCOMPARE(m_target.db().count(kOwners), 0);
        QCOMPARE(told.first(), 200);
        QCOMPARE(told.last(), 600);

        told.clear();
        // Always going on lets the count reach the full total of 900.
        options.progress = [&](int done, int) {
            told << done;
            return true;
        };
        QVERIFY(importTable(m_target.db(), TransferTable::Owners, file, options).stored());
        QCOMPARE(told.last(), 900);
        QCOMPARE(m_target.db().count(kOwners), 450);
        // Rows are stored in file order, so card 450 comes last.
        QCOMPARE(m_target.db().rows(kOwners).last().value("卡号"), QStringLiteral("450"));
    }

    // Card 5 is removed before card 6 is added. The imported rows must still follow card 6, in
    // file order (9 before 2), not in card order.
    void importedRowsFollowTheTableOrder() {
        m_target.addDevice(QStringLiteral("1"), QStringLiteral("A栋"));
        m_target.addOwner(QStringLiteral("5"), {{"kzqname1", "A栋"}});
        m_target.db().remove(kOwners, QStringLiteral("卡号"), QStringLiteral("5"));
        m_target.addOwner(QStringLiteral("6"), {{"kzqname1", "A栋"}});
        const QByteArray file = fileOf(TransferTable::Owners, {ownerLine("9"), ownerLine("2")});
        QVERIFY(importTable(m_target.db(), TransferTable::Owners, file).stored());
        QStringList cards;
        for (const Row& row : m_target.db().rows(kOwners))
            cards << row.value("卡号");
        QCOMPARE(cards, (QStringList{"6", "9", "2"}));
    }
};

// Runs the tests without a GUI application object. The .moc include that follows is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestTableTransfer)
#include "test_table_transfer.moc"
