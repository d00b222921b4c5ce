#pragma once

#include "core/store/tables/change_log_table.h"

#include <QList>
#include <QString>

namespace corvanta {

// The change log as the office reads it: stored table and column names, codes
// and flags in the words the windows use. The log's rows keep what they hold;
// only what is shown of them is put in words, so a row of any age reads alike.

// One changed field in words; a value absent on its side is empty.
struct ShownChange {
    QString field;
    QString before;
    QString after;

    bool operator==(const ShownChange&) const = default;
};

// 楼宇, 业主, 物业卡, 黑名单, 帐户, 设置; any other name as it is.
QString changeTableWords(const QString& table);
// The caption a window gives the column: 设备编号, 楼宇1, 可用楼层1…
QString changeFieldWords(const QString& table, const QString& field);
// A stored value in words: states, on and off, floors as "1-5,8".
QString changeValueWords(const QString& table, const QString& field, const QString& value);
// What was done: the stored operation, or what the change amounts to, such as
// 加入黑名单 for an owner's state set to blacklisted.
QString changeActionWords(const ChangeLogEntry& entry);
// The entry's changes in words. The limit type's two flags read as two fields.
QList<ShownChange> shownChanges(const ChangeLogEntry& entry);

} // namespace corvanta
