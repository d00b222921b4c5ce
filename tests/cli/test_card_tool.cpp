/*
 * Runs the card tool as a separate program against a temporary card database and checks its
 * printed slots, its descriptions, its stderr and its exit codes. initTestCase must run first: it
 * creates m_database and seeds the device and owner rows that the later data rows refer to by card
 * number or building name. Encode rows compare the first two printed slots only. Describe rows
 * pass an encoded image through AsReadText, then feed it back on stdin or as a file. The refusal
 * tables check that bad input produces one short stderr line and no stdout.
 */
#include "support/card_test_support.h"
#include "support/card_tool_run.h"
#include "support/server_database.h"

#include <QTest>

using namespace corvanta;
using namespace corvanta::test;

// corvanta-card encode and describe against a small card database.
class TestCardTool : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Database address from test::emptyDatabase, shared by every Run call. It stays empty until
    // initTestCase fills it, so no other slot can run before that one.
    QString m_database;

    // Every call goes to the same shared database, so each test passes only the arguments and the
    // bytes fed to the tool's standard input. The default empty input gives the tool nothing to
    // read.
    CardToolRun Run(const QStringList& arguments, const QByteArray& input = {}) {
        return runCardTool(m_database, arguments, input);
    }

    // The encoded image as a read of the written card gives it back.
    static QByteArray AsReadText(const QStringList& encoded) {
        // Each encoded line goes into the CardImage slot with the same index. AsReadBack then
        // turns the image into the text that describe reads.
        CardImage image;
        for (int slot = 0; slot < encoded.size(); ++slot)
            image[slot] = encoded[slot];
        // The slots are joined one per line, each ending in '\n', which is the same line layout
        // describe accepts on stdin or from a file.
        QByteArray text;
        for (const QString& slot : AsReadBack(image))
            text += slot.toUtf8() + '\n';
        return text;
    }

private slots:
    // Seeds the shared database once. The rows set up here are the ones the later tables name,
    // such as owner 1234 and buildings B栋, C栋 and D栋.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // The file name serves as the folder copy, and the second argument names the server
        // database when the tests run against a server.
        m_database = test::emptyDatabase(m_dir.filePath("CardDbase.db"), "card_tool");
        CardStore db(m_database);
        // Community number 258 reappears in the owner description as "小区编号为：258".
        // communityNumberMustFit tests the out-of-range case on a separate database.
        db.update("config", "id", "1", {{"xqno", "258"}});
        // Device 12 named B栋 is the building used by owner 1234 through kzqname2/lc2, and the one
        // that "setting B栋" resolves to, as shown by "设备编号：12" in the setting description.
        addDevice(db, addedDeviceRow("12", "B栋"));
        addOwner(db, "1234",
                 {{"姓名", "张三"},
                  {"限制类型", "11"},
                  {"有效次数", "100"},
                  {"有效日期", "2024/03/15"},
                  {"时段标志", "0"},
                  {"kzqname2", "B栋"},
                  {"lc2", "1"}});
        // Rows whose numbers do not fit a card: a device number above one
        // byte, a use count above two bytes, an expiry year after 2099.
        addDevice(db, addedDeviceRow("300", "C栋"));
        // Owner 2345 sits in C栋, device 300, so encoding this owner has to fail because of the
        // building's number, not the owner's own fields.
        addOwner(db, "2345",
                 {{"姓名", "李四"},
                  {"限制类型", "00"},
                  {"时段标志", "0"},
                  {"kzqname1", "C栋"},
                  {"lc1", "1"}});
        // A use count of 70000 is above the largest value two bytes can hold (65535), so "owner
        // with 70000 uses" must be refused.
        addOwner(db, "3456",
                 {{"姓名", "王五"}, {"限制类型", "10"}, {"有效次数", "70000"}, {"时段标志", "0"}});
        // This expiry date is the one behind "owner expiring in 2150", which is refused because
        // its year is after 2099.
        addOwner(
            db, "4567",
            {{"姓名", "赵六"}, {"限制类型", "01"}, {"有效日期", "2150/01/01"}, {"时段标志", "0"}});
        // A device number that fits the byte but is the card's "no building".
        addDevice(db, addedDeviceRow("255", "D栋"));
        // Owner 6789 refers to D栋, device 255, which is refused as "no building" even though 255
        // fits in one byte.
        addOwner(db, "6789",
                 {{"姓名", "钱七"},
                  {"限制类型", "00"},
                  {"时段标志", "0"},
                  {"kzqname1", "D栋"},
                  {"lc1", "1"}});
    }

    // Each row gives the tool's arguments and the exact expected text of slots 0 and 1. These
    // strings are compared whole, so any change to the card layout must update them.
    void encodes_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("slot0");
        QTest::addColumn<QString>("slot1");
        QTest::newRow("owner") << QStringList{"encode", "owner", "1234"}
                               << "010204D202FF0CFFFFFFFFFFFFFFFF1A"
                               << "0064" + Fs(28);
        // The shared database has no property row for 65001, so encoding a property card needs
        // only its number. describeJudgesTheCard shows that describe then reports the row as
        // missing.
        QTest::newRow("property") << QStringList{"encode", "property", "65001"}
                                  << "0102FDE903" + Fs(22) << Fs(32);
        // The two setting rows differ only in --clock. Without a clock, the tail of slot 0 is
        // filled with Fs(12) where the clock row has its time fields.
        QTest::newRow("setting with clock")
            << QStringList{"encode", "setting", "B栋", "--clock", "2014/07/30 08:05:00"}
            << "0102FFFE010C050105780E071E030805" << Fs(32);
        QTest::newRow("setting without clock")
            << QStringList{"encode", "setting", "B栋"} << "0102FFFE010C05010578" + Fs(12) << Fs(32);
        QTest::newRow("clear, all floors") << QStringList{"encode", "clear", "--items", "5"}
                                           << "0102FFDC08FFFFFFFFFFFFFF11FFFFFF" << Fs(32);
        QTest::newRow("clear, nothing")
            << QStringList{"encode", "clear"} << "0102FFDC08FFFFFF" + Fs(16) << Fs(32);
        // "1-40,41-80" opens all 80 floors, the highest floor the tool accepts ("floor 81" is
        // refused in the later tables). The other row passes no floors and no relay.
        QTest::newRow("immediate, all open, relay")
            << QStringList{"encode", "immediate", "--open", "1-40,41-80", "--main-relay"}
            << "0102FFA60400" + QString(20, u'0') << Fs(32);
        QTest::newRow("immediate, nothing open")
            << QStringList{"encode", "immediate"} << "0102FFA60401" + Fs(20) << Fs(32);
        // Slot 1 is left as Fs(32) in every row except this one.
        QTest::newRow("timed")
            << QStringList{"encode",  "timed",    "--set", "--days",   "mon,tue,wed,thu,fri",
                           "--start", "08:30:00", "--end", "17:00:00", "--floors",
                           "2,80"}
            << "0102FFA70501" + Fs(20) << "1F1E08001102000000000000000080FF";
        // The first number is the device (12), and the rest are owner card numbers, each one
        // written into slot 1 in the order given.
        QTest::newRow("owner blacklist")
            << QStringList{"encode", "owner-blacklist", "12", "5", "300", "64999"}
            << "0102FFA4060C" + Fs(20) << "0005012CFDE7" + Fs(20);
        // Device 254 is the highest device number accepted here, because 255 and 256 are refused
        // in unfitInputIsBadData.
        QTest::newRow("owner blacklist of the last device")
            << QStringList{"encode", "owner-blacklist", "254", "5"} << "0102FFA406FE" + Fs(20)
            << "0005" + Fs(28);
        // Passing no card numbers at all is still a valid property blacklist and encodes
        // successfully.
        QTest::newRow("empty property blacklist")
            << QStringList{"encode", "property-blacklist"} << "0102FFA507" + Fs(22) << Fs(32);
    }
    // Requires exit code 0, printing stderr if it fails. Exactly kEncodedSlots lines are required,
    // but only the first two are compared with the expected strings.
    void encodes() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, slot0);
        QFETCH(QString, slot1);
        const CardToolRun run = Run(arguments);
        const QStringList lines = run.lines();
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(lines.size(), kEncodedSlots);
        QCOMPARE(lines[0], slot0);
        QCOMPARE(lines[1], slot1);
    }

    void describesWhatItEncodes_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("lines");
        // Fields that the seeded row leaves unset still print their label with an empty value. The
        // last line compares the card with the owner row as it stands in the database.
        QTest::newRow("owner") << QStringList{"encode", "owner", "1234"}
                               << QStringList{"读取的IC卡为：业主卡",
                                              "IC卡编号为：1234",
                                              "小区编号为：258",
                                              "业主姓名：张三",
                                              "业主电话：",
                                              "业主住址：",
                                              "创建日期：",
                                              "创建时间：",
                                              "卡中次数：100",
                                              "有效日期：2024年3月15日",
                                              "星期控制：",
                                              "起始时间：",
                                              "截止时间：",
                                              "设备名称：B栋",
                                              "设备编号：12",
                                              "可用楼层： 1层",
                                              "档案核对：卡片内容与业主当前档案一致"};
        // A setting card's description ends after its timing fields, with no record-check line,
        // unlike an owner card.
        QTest::newRow("setting") << QStringList{"encode", "setting", "B栋"}
                                 << QStringList{"读取的IC卡为：设置卡", "设备编号：12",
                                                "手动响应时间：5秒",    "单选响应时间：1秒",
                                                "设备响应时间：5秒",    "访客联动等待时间：120秒"};
        // An empty expected list means describe prints nothing for this card, yet
        // describesWhatItEncodes still requires exit code 0.
        QTest::newRow("property blacklist")
            << QStringList{"encode", "property-blacklist", "65001"} << QStringList{};
    }
    // Encodes a card, turns it into read-back text, and describes it twice: once from stdin and
    // once from a file named on the command line. Both descriptions must match the same lines.
    void describesWhatItEncodes() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, lines);
        const QByteArray card = AsReadText(Run(arguments).lines());
        const CardToolRun fromStdin = Run({"describe"}, card);
        QVERIFY2(fromStdin.exitCode == 0, qPrintable(fromStdin.err));
        QCOMPARE(fromStdin.lines(), lines);

        // The same card.txt is overwritten for each data row. WriteOnly truncates it, so no text
        // from an earlier row is left behind.
        QFile file(m_dir.filePath("card.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(card);
        file.close();
        QCOMPARE(Run({"describe", file.fileName()}).lines(), lines);
    }

    // Under the description: a warning for a card that is not whole, and the
    // card against the database as it stands now.
    void describeJudgesTheCard_data() {
        // cutAfter is the first slot cleared before describing, so every slot from that index
        // onward is blank. rowChange names an edit made to owner 5678 after encoding, and
        // lastLines is compared only against the tail of the output.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("cutAfter");
        QTest::addColumn<QString>("rowChange");
        QTest::addColumn<QStringList>("lastLines");
        const QString warning = QStringLiteral("注意：卡片数据不完整或已损坏，请重新制卡");
        // Owner 5678 is not seeded in initTestCase. describeJudgesTheCard recreates it before
        // every row with 注销 "1", 20 uses and B栋 floor 1.
        QTest::newRow("owner card whole and as recorded")
            << QStringList{"encode", "owner", "5678"} << 12 << ""
            << QStringList{"可用楼层： 1层", "档案核对：卡片内容与业主当前档案一致"};
        // With only slots 0 to 3 kept, the floor data is lost, so the card gets both the warning
        // and a floor mismatch against the row.
        QTest::newRow("owner card cut after four blocks")
            << QStringList{"encode", "owner", "5678"} << 4 << ""
            << QStringList{warning, "档案核对：卡片内容与业主当前档案不一致，不同之处：楼层"};
        QTest::newRow("owner uses changed since")
            << QStringList{"encode", "owner", "5678"} << 12 << "uses"
            << QStringList{"可用楼层： 1层",
                           "档案核对：卡片内容与业主当前档案不一致，不同之处：有效次数"};
        // Changing 注销 from "1" to "0" produces the blacklisted line, so in these rows "1" is the
        // state of an owner who is still valid.
        QTest::newRow("owner blacklisted since")
            << QStringList{"encode", "owner", "5678"} << 12 << "blacklist"
            << QStringList{"档案核对：卡片内容与业主当前档案一致",
                           "档案核对：该业主已注销（已列入黑名单），此卡不应再使用"};
        QTest::newRow("owner deleted since")
            << QStringList{"encode", "owner", "5678"} << 12 << "delete"
            << QStringList{"可用楼层： 1层", "档案核对：数据库中已没有该卡号的业主"};
        // Property card 65001 has no row in this database, so the record check reports it as
        // missing even when the card is cut short.
        QTest::newRow("property card cut after one block")
            << QStringList{"encode", "property", "65001"} << 1 << ""
            << QStringList{"IC卡编号为：65001", warning, "档案核对：数据库中没有该卡号的物业卡"};
        // A clear card ends with the warning and has no record-check line after it.
        QTest::newRow("clear card cut after six blocks")
            << QStringList{"encode", "clear"} << 6 << ""
            << QStringList{"读取的IC卡为：清零卡", warning};
    }
    // Rebuilds owner 5678 first, so that edits or deletions from an earlier row never reach the
    // next one. It then encodes, blanks the cut slots, applies rowChange and describes the result.
    void describeJudgesTheCard() {
        QFETCH(QStringList, arguments);
        QFETCH(int, cutAfter);
        QFETCH(QString, rowChange);
        QFETCH(QStringList, lastLines);
        {
            CardStore db(m_database);
            // Removing the row before adding it again keeps a single 5678 row, whether or not an
            // earlier row deleted it.
            db.remove("UserIcinfo", "卡号", "5678");
            addOwner(db, "5678",
                     {{"注销", "1"},
                      {"限制类型", "10"},
                      {"有效次数", "20"},
                      {"时段标志", "0"},
                      {"kzqname1", "B栋"},
                      {"lc1", "1"}});
        }
        QStringList encoded = Run(arguments).lines();
        QCOMPARE(encoded.size(), kEncodedSlots);
        // For example, cutAfter 4 clears slots 4 onward and keeps slots 0 to 3. A value at or
        // above kEncodedSlots clears nothing.
        for (int slot = cutAfter; slot < kEncodedSlots; ++slot)
            encoded[slot].clear();
        {
            // The edit happens after encoding, so the card keeps the old values while the database
            // has the new ones, which is exactly what the record check reports.
            CardStore db(m_database);
            if (rowChange == u"uses")
                db.update("UserIcinfo", "卡号", "5678", {{"有效次数", "19"}});
            if (rowChange == u"blacklist")
                db.update("UserIcinfo", "卡号", "5678", {{"注销", "0"}});
            if (rowChange == u"delete")
                db.remove("UserIcinfo", "卡号", "5678");
        }
        const CardToolRun run = Run({"describe"}, AsReadText(encoded));
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QStringList lines = run.lines();
        // Only the last lastLines.size() lines are checked, so the rows can ignore the description
        // fields above the warning and the record check.
        QCOMPARE(lines.mid(lines.size() - lastLines.size()), lastLines);
    }

    // A number that does not fit its card field, or an input that is not an
    // image of this system's cards, is refused as bad data with one short
    // line, and the input is read no further than an image can reach.
    void unfitInputIsBadData_data() {
        // Each row is either an encode whose number falls outside its card field, or a
        // describe/write input that is not a card image. All of them must end in the same refusal.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        // An empty input leaves the tool with nothing on stdin.
        const QByteArray none;
        // Property number 65001 encodes in other tests, while 0, 65000, 65301 and 65537 are all
        // refused.
        QTest::newRow("property card 0") << QStringList{"encode", "property", "0"} << none;
        QTest::newRow("property card 65000") << QStringList{"encode", "property", "65000"} << none;
        QTest::newRow("property card 65301") << QStringList{"encode", "property", "65301"} << none;
        QTest::newRow("property card 65537") << QStringList{"encode", "property", "65537"} << none;
        QTest::newRow("property card negative")
            << QStringList{"encode", "property", "-65001"} << none;
        QTest::newRow("owner card 65000") << QStringList{"encode", "owner", "65000"} << none;
        QTest::newRow("owner blacklist card 65537")
            << QStringList{"encode", "owner-blacklist", "12", "65537"} << none;
        // An owner blacklist rejects a property card number (65001), and the property blacklist
        // further down rejects an owner card number (1234).
        QTest::newRow("owner blacklist with a property card")
            << QStringList{"encode", "owner-blacklist", "12", "5", "65001"} << none;
        QTest::newRow("owner blacklist device 256")
            << QStringList{"encode", "owner-blacklist", "256", "5"} << none;
        // FF on a card means "no building": the desk takes devices 0..254 only.
        QTest::newRow("owner blacklist device 255")
            << QStringList{"encode", "owner-blacklist", "255", "5"} << none;
        QTest::newRow("setting card of device 255")
            << QStringList{"encode", "setting", "D栋"} << none;
        QTest::newRow("owner in a building of device 255")
            << QStringList{"encode", "owner", "6789"} << none;
        QTest::newRow("owner blacklist device negative")
            << QStringList{"encode", "owner-blacklist", "-1", "5"} << none;
        QTest::newRow("property blacklist with an owner card")
            << QStringList{"encode", "property-blacklist", "65001", "1234"} << none;
        QTest::newRow("property blacklist card 65537")
            << QStringList{"encode", "property-blacklist", "65537"} << none;
        // Clock year 2014 encodes in encodes_data, while a negative year, 1999 and 2100 are
        // refused.
        QTest::newRow("clock year negative")
            << QStringList{"encode", "setting", "B栋", "--clock", "-2014/07/30 08:05:00"} << none;
        QTest::newRow("clock year 1999")
            << QStringList{"encode", "setting", "B栋", "--clock", "1999/07/30 08:05:00"} << none;
        QTest::newRow("clock year 2100")
            << QStringList{"encode", "setting", "B栋", "--clock", "2100/07/30 08:05:00"} << none;
        QTest::newRow("setting card of device 300")
            << QStringList{"encode", "setting", "C栋"} << none;
        QTest::newRow("owner in a building of device 300")
            << QStringList{"encode", "owner", "2345"} << none;
        QTest::newRow("owner with 70000 uses") << QStringList{"encode", "owner", "3456"} << none;
        QTest::newRow("owner expiring in 2150") << QStringList{"encode", "owner", "4567"} << none;
        QTest::newRow("floor 81") << QStringList{"encode", "immediate", "--open", "1-81"} << none;
        // These inputs never end. The tool has to stop reading at the length of an image and
        // refuse, or the run never finishes.
        QTest::newRow("describe zero bytes without end")
            << QStringList{"describe", "/dev/zero"} << none;
        QTest::newRow("describe random bytes without end")
            << QStringList{"describe", "/dev/urandom"} << none;
        QTest::newRow("write zero bytes without end") << QStringList{"write", "/dev/zero"} << none;
        // Sixteen lines is more than a card image can hold, so the input is refused even though
        // each line is short.
        QTest::newRow("sixteen lines")
            << QStringList{"describe"} << QByteArray("00\n").repeated(16);
        // The expected slot strings are 32 characters long, so a 33-character line cannot be a
        // slot.
        QTest::newRow("line of 33 digits") << QStringList{"describe"} << QByteArray(33, '0') + '\n';
        QTest::newRow("one long line") << QStringList{"describe"} << QByteArray(100000, '0');
        QTest::newRow("many lines") << QStringList{"describe"} << QByteArray("0\n").repeated(50000);
        // The line is built with a type code the tool does not know. The row checks only that
        // describe refuses it.
        QTest::newRow("unknown type code")
            << QStringList{"describe"} << QByteArray("0201FFFE09") + QByteArray(22, 'F') + '\n';
        // A leading empty line followed by a short line gives describe no type code to read.
        QTest::newRow("no type code") << QStringList{"describe"} << QByteArray("\n0201\n");
        QTest::newRow("nothing") << QStringList{"describe"} << QByteArray();
    }
    // Requires exit code 65, nothing on stdout, exactly one newline on stderr, and stderr under
    // 200 characters. The length limit means even the 100000-byte input is not echoed back in the
    // message.
    void unfitInputIsBadData() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        const CardToolRun run = Run(arguments, input);
        QCOMPARE(run.exitCode, 65);
        QVERIFY(run.lines().isEmpty());
        QCOMPARE(run.err.count(u'\n'), 1);
        QVERIFY2(run.err.size() < 200, qPrintable(run.err));
    }

    // The community number comes from the configuration; it must fit its
    // two bytes as much as any number given on the command line.
    void communityNumberMustFit() {
        // A separate database keeps the out-of-range xqno away from m_database, which the other
        // tests rely on.
        const QString other = test::emptyDatabase(m_dir.filePath("other.db"), "card_tool_other");
        {
            CardStore db(other);
            // 65536 is one more than the largest two-byte value, 65535.
            db.update("config", "id", "1", {{"xqno", "65536"}});
        }
        // This same property encode succeeds on the shared database, so the only cause of the
        // refusal here is the community number.
        const CardToolRun run = runCardTool(other, {"encode", "property", "65001"});
        QCOMPARE(run.exitCode, 65);
        QVERIFY(run.out.isEmpty());
    }

    // Owners "12" and "012" from a file made before such numbers were
    // refused would get one card: neither is encoded, and the refusal names
    // the other owner.
    void cardNumberSharedByTwoOwnersIsNotEncoded() {
        const QString shared = test::emptyDatabase(m_dir.filePath("shared.db"), "card_tool_shared");
        {
            CardStore db(shared);
            addDevice(db, "12", "B栋");
            // Both card numbers are stored as separate owner rows, each one naming B栋 and floor 1.
            for (const char* cardNo : {"12", "012"})
                addOwner(db, cardNo,
                         {{"姓名", "张三"},
                          {"限制类型", "00"},
                          {"时段标志", "0"},
                          {"kzqname1", "B栋"},
                          {"lc1", "1"}});
        }
        const CardToolRun run = runCardTool(shared, {"encode", "owner", "012"});
        QCOMPARE(run.exitCode, 65);
        QVERIFY(run.out.isEmpty());
        // The message names the owner that was asked for, then the other owner and that owner's
        // name.
        QVERIFY2(run.err.startsWith(QStringLiteral(
                     "corvanta-card: 业主“012”与业主“12”（张三）的卡号是同一个号码")),
                 qPrintable(run.err));
    }

    // Unlike unfitInputIsBadData, these rows require only a nonzero exit code, along with empty
    // stdout and a single stderr line.
    void badInputWritesNothing_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("unknown owner") << QStringList{"encode", "owner", "4321"} << QByteArray();
        QTest::newRow("unknown building")
            << QStringList{"encode", "setting", "Z栋"} << QByteArray();
        QTest::newRow("floor 81") << QStringList{"encode", "immediate", "--open", "1-81"}
                                  << QByteArray();
        QTest::newRow("floor 0") << QStringList{"encode", "timed", "--set", "--floors", "0"}
                                 << QByteArray();
        QTest::newRow("malformed time")
            << QStringList{"encode", "timed", "--set", "--start", "25:00:00"} << QByteArray();
        QTest::newRow("unknown day")
            << QStringList{"encode", "timed", "--set", "--days", "xyz"} << QByteArray();
        QTest::newRow("timed without mode") << QStringList{"encode", "timed"} << QByteArray();
        QTest::newRow("malformed clock")
            << QStringList{"encode", "setting", "B栋", "--clock", "yesterday"} << QByteArray();
        QTest::newRow("clear item 6")
            << QStringList{"encode", "clear", "--items", "6"} << QByteArray();
        // The numbers 65001 to 65089 are 89 numbers, which is too many for one property blacklist.
        QStringList tooMany{"encode", "property-blacklist"};
        for (int n = 65001; n <= 65089; ++n)
            tooMany << QString::number(n);
        QTest::newRow("89 numbers") << tooMany << QByteArray();
        QTest::newRow("card number not decimal")
            << QStringList{"encode", "owner-blacklist", "12", "5x"} << QByteArray();
        QTest::newRow("unknown kind") << QStringList{"encode", "visitor"} << QByteArray();
        // --set is an option of timed, so it is refused when given with clear.
        QTest::newRow("option of another kind")
            << QStringList{"encode", "clear", "--set"} << QByteArray();
        // "GG" is not hex, so describe refuses the line.
        QTest::newRow("non-hex image")
            << QStringList{"describe"} << QByteArray("0201FFDC08FFFFFFGG\n");
    }
    void badInputWritesNothing() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        const CardToolRun run = Run(arguments, input);
        // Any nonzero exit code passes, so these rows do not fix which failure code each refusal
        // uses.
        QVERIFY(run.exitCode > 0);
        QVERIFY(run.lines().isEmpty());
        QCOMPARE(run.err.count(u'\n'), 1);
    }
};

// QTEST_GUILESS_MAIN creates a Qt application without a GUI, so the tests can run on a machine
// with no display.
QTEST_GUILESS_MAIN(TestCardTool)
#include "test_card_tool.moc"
