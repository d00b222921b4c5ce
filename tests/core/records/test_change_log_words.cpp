/*
 * Checks the wording layer that turns change-log rows into display text: stored table and column
 * names become the labels the edit windows use, stored values become words, and each row's
 * operation becomes the action it shows. changeFieldWords, changeTableWords, changeValueWords,
 * changeActionWords and shownChanges are each driven directly by data rows. The last test writes a
 * raw changelog row with SQL and reads it back through LoadChangeLog, ChangeLogFields and
 * ChangeLogLines, showing the words applied end to end. Columns and values of no known kind come
 * back as stored.
 */
#include "core/records/change_log.h"
#include "core/records/change_log_words.h"
#include "support/card_test_support.h"
#include "support/floor_flags.h"

#include <QTest>

using namespace corvanta;
using namespace corvanta::test;

// Registered so QTest data columns can carry these types and lists of them.
Q_DECLARE_METATYPE(FieldChange)
Q_DECLARE_METATYPE(ShownChange)

namespace {

// Fixes the time, operator, desk and record "12", so only the table, operation and changes vary
// between rows.
ChangeLogEntry entry(const QString& table, const QString& operation,
                     const QList<FieldChange>& changes) {
    return {QStringLiteral("2014-07-30 08:05:00"),
            QStringLiteral("admin"),
            QStringLiteral("前台"),
            table,
            QStringLiteral("12"),
            operation,
            changes};
}

// Both values are set here. Other rows build FieldChange directly: with std::nullopt for a missing
// before value, or with a fourth text in place of values.
FieldChange modified(const QString& field, const QString& before, const QString& after) {
    return {field, before, after};
}

} // namespace

class TestChangeLogWords : public QObject {
    Q_OBJECT

private slots:
    // Each stored column is named as the window that edits it names it.
    void fieldsReadAsTheWindowsNameThem_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("words");
        QTest::newRow("device number") << "controlinfo"
                                       << "ControlNo"
                                       << "设备编号";
        QTest::newRow("building name") << "controlinfo"
                                       << "ControlName"
                                       << "楼宇名称";
        QTest::newRow("manual response") << "controlinfo"
                                         << "sxtime"
                                         << "手动选层响应时间";
        QTest::newRow("automatic response") << "controlinfo"
                                            << "dxtime"
                                            << "自动选层响应时间";
        QTest::newRow("action response") << "controlinfo"
                                         << "kzqtime"
                                         << "设备动作响应时间";
        QTest::newRow("visitor wait") << "controlinfo"
                                      << "fkldtime"
                                      << "访客联动等待时间";
        // Some columns keep their stored name as the label, as 卡号 and 持卡人姓名 do.
        QTest::newRow("owner card") << "UserIcinfo"
                                    << "卡号"
                                    << "卡号";
        QTest::newRow("owner name") << "UserIcinfo"
                                    << "姓名"
                                    << "业主姓名";
        QTest::newRow("owner tel") << "UserIcinfo"
                                   << "电话"
                                   << "业主电话";
        QTest::newRow("owner address") << "UserIcinfo"
                                       << "住址"
                                       << "业主地址";
        // Both owner 注销 and property 注销状态 read as 状态, even though their values mean different
        // things.
        QTest::newRow("owner state") << "UserIcinfo"
                                     << "注销"
                                     << "状态";
        QTest::newRow("expiry") << "UserIcinfo"
                                << "有效日期"
                                << "有效期至";
        QTest::newRow("window") << "UserIcinfo"
                                << "时段标志"
                                << "星期和时段设置";
        // Numbered columns keep their number after the label: kzqname1 reads 楼宇1 and lc1 reads
        // 可用楼层1.
        QTest::newRow("first building") << "UserIcinfo"
                                        << "kzqname1"
                                        << "楼宇1";
        QTest::newRow("last building") << "UserIcinfo"
                                       << "kzqname8"
                                       << "楼宇8";
        QTest::newRow("first floors") << "UserIcinfo"
                                      << "lc1"
                                      << "可用楼层1";
        QTest::newRow("holder") << "wuyecard"
                                << "持卡人姓名"
                                << "持卡人姓名";
        QTest::newRow("property state") << "wuyecard"
                                        << "注销状态"
                                        << "状态";
        QTest::newRow("password") << "login"
                                  << "用户密码"
                                  << "密码";
        QTest::newRow("right") << "login"
                               << "用户权限"
                               << "权限";
        QTest::newRow("community") << "config"
                                   << "xqno"
                                   << "小区编号";
        QTest::newRow("verify") << "config"
                                << "xkjy"
                                << "写卡后校验";
        // Rows with no table, such as imports, pass the field through. In "UserIcinfo：新增", the
        // table part before "：" becomes 业主 and the rest is kept.
        QTest::newRow("import file") << ""
                                     << "文件"
                                     << "文件";
        QTest::newRow("import count") << ""
                                      << "UserIcinfo：新增"
                                      << "业主：新增";
        // lc9 has no label and is returned as stored.
        QTest::newRow("unknown column") << "UserIcinfo"
                                        << "lc9"
                                        << "lc9";
    }
    void fieldsReadAsTheWindowsNameThem() {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QString, words);
        QCOMPARE(changeFieldWords(table, field), words);
    }

    void tablesReadInWords_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("words");
        QTest::newRow("devices") << "controlinfo"
                                 << "楼宇";
        QTest::newRow("owners") << "UserIcinfo"
                                << "业主";
        QTest::newRow("property cards") << "wuyecard"
                                        << "物业卡";
        QTest::newRow("accounts") << "login"
                                  << "帐户";
        QTest::newRow("settings") << "config"
                                  << "设置";
        // An empty table, used for rows spanning several tables, gives empty words.
        QTest::newRow("several tables") << ""
                                        << "";
    }
    void tablesReadInWords() {
        QFETCH(QString, table);
        QFETCH(QString, words);
        QCOMPARE(changeTableWords(table), words);
    }

    // States, flags and floors in words; a value of no known kind as it is.
    void valuesReadInWords_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("words");
        // For owners, 1 means in service and 0 blacklisted. Any other value, like 7, is shown as
        // stored.
        QTest::newRow("owner in service") << "UserIcinfo"
                                          << "注销"
                                          << "1"
                                          << "使用中";
        QTest::newRow("owner blacklisted") << "UserIcinfo"
                                           << "注销"
                                           << "0"
                                           << "已列入黑名单";
        QTest::newRow("owner odd state") << "UserIcinfo"
                                         << "注销"
                                         << "7"
                                         << "7";
        // Property cards use the opposite values: 0 is in service and 1 cancelled.
        QTest::newRow("property in service") << "wuyecard"
                                             << "注销状态"
                                             << "0"
                                             << "使用中";
        QTest::newRow("property cancelled") << "wuyecard"
                                            << "注销状态"
                                            << "1"
                                            << "已注销";
        QTest::newRow("window on") << "UserIcinfo"
                                   << "时段标志"
                                   << "1"
                                   << "开";
        QTest::newRow("window off") << "UserIcinfo"
                                    << "时段标志"
                                    << "0"
                                    << "关";
        // The set days are listed joined by "、". A string with no day set reads 无.
        QTest::newRow("weekdays") << "UserIcinfo"
                                  << "星期限制"
                                  << "1000011"
                                  << "星期一、星期二、星期日";
        QTest::newRow("no weekday") << "UserIcinfo"
                                    << "星期限制"
                                    << "0000000"
                                    << "无";
        // The right reads 1 as 管理员 and 0 as 操作员.
        QTest::newRow("administrator") << "login"
                                       << "用户权限"
                                       << "1"
                                       << "管理员";
        QTest::newRow("operator") << "login"
                                  << "用户权限"
                                  << "0"
                                  << "操作员";
        QTest::newRow("verify on") << "config"
                                   << "xkjy"
                                   << "1"
                                   << "开";
        // Free text such as names and building names passes through unchanged, blanks included.
        QTest::newRow("name as is") << "UserIcinfo"
                                    << "姓名"
                                    << "李四"
                                    << "李四";
        QTest::newRow("building as is") << "UserIcinfo"
                                        << "kzqname2"
                                        << "1 号楼"
                                        << "1 号楼";
    }
    void valuesReadInWords() {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, words);
        QCOMPARE(changeValueWords(table, field, value), words);
    }

    void floorsReadAsLists_data() {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("words");
        // Consecutive floors collapse into "a-b", single floors stand alone, and parts are joined
        // by commas. For example, 1,2,3,4,5,8 reads "1-5,8".
        QTest::newRow("none") << floorFlags({}) << "无";
        QTest::newRow("one") << floorFlags({8}) << "8";
        QTest::newRow("run and one") << floorFlags({1, 2, 3, 4, 5, 8}) << "1-5,8";
        QTest::newRow("ends") << floorFlags({1, 79, 80}) << "1,79-80";
        // A flag string shorter than the full width still reads from floor 1 upward, so "111"
        // reads "1-3".
        QTest::newRow("short string") << "111"
                                      << "1-3";
    }
    void floorsReadAsLists() {
        QFETCH(QString, flags);
        QFETCH(QString, words);
        // Each of lc1 to lc8 is checked with the same flags, so every floor column formats alike.
        for (int slot = 1; slot <= 8; ++slot)
            QCOMPARE(changeValueWords("UserIcinfo", QStringLiteral("lc%1").arg(slot), flags),
                     words);
    }

    // What a row did, told by what it changed where the stored operation
    // says less.
    void actionsReadInWords_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QList<FieldChange>>("changes");
        QTest::addColumn<QString>("words");
        const QList<FieldChange> name{modified("姓名", "李四", "王五")};
        QTest::newRow("add") << "UserIcinfo"
                             << "新增" << name << "新增";
        QTest::newRow("modify") << "UserIcinfo"
                                << "修改" << name << "修改";
        QTest::newRow("remove") << "controlinfo"
                                << "删除" << QList<FieldChange>{} << "删除";
        // A 修改 that flips 注销 from 1 to 0 reads 加入黑名单, and 0 to 1 reads 移出黑名单. Adding or removing a
        // row in hmd reads the same way.
        QTest::newRow("owner blacklisted")
            << "UserIcinfo"
            << "修改" << QList<FieldChange>{modified("注销", "1", "0")} << "加入黑名单";
        QTest::newRow("owner back in service")
            << "UserIcinfo"
            << "修改" << QList<FieldChange>{modified("注销", "0", "1")} << "移出黑名单";
        QTest::newRow("blacklist row added") << "hmd"
                                             << "新增" << QList<FieldChange>{} << "加入黑名单";
        QTest::newRow("blacklist row removed") << "hmd"
                                               << "删除" << QList<FieldChange>{} << "移出黑名单";
        // A flip of 注销状态 from 0 to 1 reads 注销, and 1 to 0 reads 撤销注销.
        QTest::newRow("property cancelled")
            << "wuyecard"
            << "修改" << QList<FieldChange>{modified("注销状态", "0", "1")} << "注销";
        QTest::newRow("property restored")
            << "wuyecard"
            << "修改" << QList<FieldChange>{modified("注销状态", "1", "0")} << "撤销注销";
        // The password change stores no values, only the fourth text, and that text becomes the
        // action.
        QTest::newRow("password") << "login"
                                  << "修改"
                                  << QList<FieldChange>{{"用户密码", std::nullopt, std::nullopt,
                                                         "密码已更改"}}
                                  << "密码已更改";
        // A right change keeps the plain stored operation.
        QTest::newRow("right") << "login"
                               << "修改" << QList<FieldChange>{modified("用户权限", "0", "1")}
                               << "修改";
        QTest::newRow("import") << ""
                                << "导入" << QList<FieldChange>{} << "导入";
        QTest::newRow("restore") << ""
                                 << "恢复" << QList<FieldChange>{} << "恢复";
        QTest::newRow("settings") << "config"
                                  << "设置" << QList<FieldChange>{} << "设置";
    }
    void actionsReadInWords() {
        QFETCH(QString, table);
        QFETCH(QString, operation);
        QFETCH(QList<FieldChange>, changes);
        QFETCH(QString, words);
        QCOMPARE(changeActionWords(entry(table, operation, changes)), words);
    }

    // The limit type's two flags are two fields, each on or off; only a flag
    // that changed is shown.
    void limitsReadAsTwoSwitches_data() {
        // In 限制类型, the first digit feeds 次数限制 and the second 有效期限制. Going from "00" to "01"
        // changes only the second digit, so one switch is shown.
        QTest::addColumn<FieldChange>("change");
        QTest::addColumn<QList<ShownChange>>("shown");
        QTest::newRow("expiry on")
            << modified("限制类型", "00", "01") << QList<ShownChange>{{"有效期限制", "关", "开"}};
        QTest::newRow("both swapped")
            << modified("限制类型", "10", "01")
            << QList<ShownChange>{{"次数限制", "开", "关"}, {"有效期限制", "关", "开"}};
        // With no before value, as for a new owner, both switches show an empty before text.
        QTest::newRow("new owner")
            << FieldChange{"限制类型", std::nullopt, "11"}
            << QList<ShownChange>{{"次数限制", "", "开"}, {"有效期限制", "", "开"}};
    }
    void limitsReadAsTwoSwitches() {
        QFETCH(FieldChange, change);
        QFETCH(QList<ShownChange>, shown);
        QCOMPARE(shownChanges(entry("UserIcinfo", "修改", {change})), shown);
    }

    // A row as the log held it before the words: the stored row is read
    // back and shown in words, one line a field for the card tool.
    void storedRowReadsInWords() {
        // A local store, so this test starts empty and leaves nothing behind.
        CardDatabase store;
        // As an earlier desk wrote it, past the store's append-only guard.
        store.db().exec(
            "INSERT INTO changelog (id, 时间, 操作员, 工作站, 表名, 记录, 操作, 变更) "
            "VALUES (1000, '2014-07-30 08:05:00', 'admin', '前台', 'UserIcinfo', '12', '修改', ?)",
            {R"([{"字段":"lc1","之前":")" + floorFlags({1, 2, 3}) + R"(","之后":")" +
             floorFlags({1, 2, 3, 4, 5, 8}) + R"("},{"字段":"注销","之前":"1","之后":"0"}])"});
        // The filter names only the table; the other five parts are left empty.
        const QList<ChangeLogEntry> entries =
            LoadChangeLog(store.db(), {"UserIcinfo", {}, {}, {}, {}, {}});
        QCOMPARE(entries.size(), 1);
        // The changes are joined as "label：before→after" with "；" between them. The action still
        // reads 加入黑名单 from the 注销 flip, even with the lc1 change beside it.
        QCOMPARE(ChangeLogFields(entries.first()),
                 (QStringList{"2014-07-30 08:05:00", "admin", "前台", "业主", "12", "加入黑名单",
                              "可用楼层1：1-3→1-5,8；状态：使用中→已列入黑名单"}));
        // Each field gets its own line. The row columns repeat, then the label, before and after
        // follow as separate items.
        QCOMPARE(ChangeLogLines(entries),
                 (QList<QStringList>{{"2014-07-30 08:05:00", "admin", "前台", "业主", "12",
                                      "加入黑名单", "可用楼层1", "1-3", "1-5,8"},
                                     {"2014-07-30 08:05:00", "admin", "前台", "业主", "12",
                                      "加入黑名单", "状态", "使用中", "已列入黑名单"}}));
    }
};

// Runs without a GUI application object, since nothing here needs widgets.
QTEST_GUILESS_MAIN(TestChangeLogWords)
#include "test_change_log_words.moc"
