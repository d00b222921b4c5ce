/*
 * Turns the rows of database tables into list entries: each entry holds the named columns' values
 * in the order asked, one entry per table row.
 */
#include "records/list_entries.h"

#include "store/tdm4.h"

namespace corvanta {

namespace {

QList<QStringList> columnsOf(const TDM4& db, const QString& table, const QStringList& columns) {
    QList<QStringList> entries;
    // Entries keep the order in which db.rows gives them.
    for (const Row& row : db.rows(table)) {
        QStringList entry;
        for (const QString& column : columns)
            entry << row.value(column);
        entries << entry;
    }
    return entries;
}

// `注销状态` is "0" in service and "1" cancelled; anything else shows blank.
QString cancelledInWords(const QString& state) {
    if (state == u"0")
        return QStringLiteral("否");
    if (state == u"1")
        return QStringLiteral("是");
    return QString();
}

} // namespace

QList<QStringList> ownerListEntries(const TDM4& db) {
    return columnsOf(db, QStringLiteral("UserIcinfo"), {"卡号", "姓名", "住址"});
}

QList<QStringList> propertyListEntries(const TDM4& db) {
    QList<QStringList> entries =
        columnsOf(db, QStringLiteral("wuyecard"),
                  {"卡号", "持卡人姓名", "持卡人电话", "所属部门", "注销状态", "备注"});
    // Index 4 is 注销状态 in the column list above, so "1" there becomes "是".
    for (QStringList& entry : entries)
        entry[4] = cancelledInWords(entry[4]);
    return entries;
}

QStringList deviceNames(const TDM4& db) {
    QStringList names;
    // Each entry has only the ControlName column, so first() is its value.
    for (const QStringList& entry : columnsOf(db, QStringLiteral("controlinfo"), {"ControlName"}))
        names << entry.first();
    return names;
}

QList<QStringList> deviceEntries(const TDM4& db) {
    return columnsOf(db, QStringLiteral("controlinfo"), {"ControlNo", "ControlName"});
}

} // namespace corvanta
