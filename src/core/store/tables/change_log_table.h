#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace corvanta {

class CardStore;

// The change log `changelog`: one row for every change of an audited record
// (devices, owners, property cards, the blacklist table, accounts, the
// settings), and one for every import and restore. The store writes it in the
// change's own transaction; nothing changes or removes a row of it.
inline const QString kChangeLogTable = QStringLiteral("changelog");

// Its columns.
namespace change_log_column {
inline const QString kTime = QStringLiteral("时间");
inline const QString kOperator = QStringLiteral("操作员");
inline const QString kDesk = QStringLiteral("工作站");
inline const QString kTable = QStringLiteral("表名");
inline const QString kKey = QStringLiteral("记录");
inline const QString kOperation = QStringLiteral("操作");
inline const QString kChanges = QStringLiteral("变更");
} // namespace change_log_column

// What a row says was done.
namespace change_operation {
inline const QString kAdd = QStringLiteral("新增");
inline const QString kModify = QStringLiteral("修改");
inline const QString kRemove = QStringLiteral("删除");
inline const QString kImport = QStringLiteral("导入");
inline const QString kRestore = QStringLiteral("恢复");
inline const QString kSettings = QStringLiteral("设置");
inline const QString kLock = QStringLiteral("锁定");
inline const QString kUnlock = QStringLiteral("解锁");
} // namespace change_operation

// The audited tables that have no record type of their own, and their columns.
namespace audited_column {
inline const QString kBlacklistTable = QStringLiteral("hmd");
inline const QString kBlacklistCardNo = QStringLiteral("卡号");
inline const QString kBlacklistRemark = QStringLiteral("备注");
inline const QString kAccountTable = QStringLiteral("login");
inline const QString kUserName = QStringLiteral("用户名");
inline const QString kPassword = QStringLiteral("用户密码");
inline const QString kRight = QStringLiteral("用户权限");
inline const QString kTokenHash = QStringLiteral("tokenHash");
} // namespace audited_column

// A table whose changes are logged: its name, the column whose value names a
// record in the log (empty for the settings' one row), and what the operator
// calls it.
struct AuditedTable {
    QString name;
    QString keyColumn;
    QString words;
};
// In the order of the desk's tabs.
const QList<AuditedTable>& auditedTables();
// The operator's words for a table of the log; the name itself for any other.
QString auditedTableWords(const QString& table);

// What a password change is logged as, in place of any of its values.
inline const QString kPasswordChanged = QStringLiteral("密码已更改");

// One changed field: absent before for a new record, absent after for a
// removed one. A field whose values are never logged has neither, and a note.
struct FieldChange {
    QString field;
    std::optional<QString> before;
    std::optional<QString> after;
    QString note = {};

    bool operator==(const FieldChange&) const = default;
};

struct ChangeLogEntry {
    QString time; // yyyy-MM-dd HH:mm:ss
    QString operatorName;
    QString desk;
    QString table;
    QString key; // card number, building name or user name; empty for the settings
    QString operation;
    QList<FieldChange> changes;
};

// The changes as "变更" holds them: [{"字段":…,"之前":…,"之后":…}], compact.
QString ChangesToJson(const QList<FieldChange>& changes);
// Text that is not such a list gives no changes.
QList<FieldChange> ChangesFromJson(const QString& json);

// Which rows to read: a field left empty does not filter.
struct ChangeLogSelection {
    QString table;
    QString key;
    QString operatorName;
    QString desk;
    QString fromTime;   // at or after
    QString beforeTime; // before
};

// The rows the selection passes, newest first. Throws StoreError.
QList<ChangeLogEntry> changeLogRecords(const CardStore& db, const ChangeLogSelection& selection);

// The log's last row, 0 before any: a list that takes it before reading its
// rows has shown every change up to it. Throws StoreError.
qint64 lastChangeLogId(const CardStore& db);
// The rows of a table after the row markId, newest first. Throws StoreError.
QList<ChangeLogEntry> changeLogAfter(const CardStore& db, const QString& table, qint64 markId);

// The log's row of the last restore, 0 before any: a window that read its
// record before a later one holds what the restore replaced. The log itself
// stays across a restore, so the number only grows. Throws StoreError.
qint64 lastRestoreId(const CardStore& db);

} // namespace corvanta
