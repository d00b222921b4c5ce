#include "core/records/list_entries.h"

#include "core/store/tdm4.h"

namespace corvanta {

namespace {

// Reads only the listed columns: a list of tens of thousands of owners fills
// in milliseconds, where whole rows would take most of a second. Table and
// column names are this file's constants, never typed text.
QList<QStringList> columnsOf(const TDM4& db, const QString& table, const QStringList& columns) {
    QStringList quoted;
    for (const QString& column : columns)
        quoted << QLatin1Char('"') + column + QLatin1Char('"');
    QSqlQuery query = db.exec(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY \"id\"")
                                  .arg(quoted.join(QStringLiteral(", ")), table));
    QList<QStringList> entries;
    for (; query.isValid(); query.next()) {
        QStringList entry;
        for (int i = 0; i < columns.size(); ++i)
            entry << query.value(i).toString();
        entries << entry;
    }
    return entries;
}

} // namespace

QString cancelledInWords(const QString& state) {
    if (state == u"0")
        return QStringLiteral("否");
    if (state == u"1")
        return QStringLiteral("是");
    return QString();
}

QList<QStringList> ownerListEntries(const TDM4& db) {
    return columnsOf(db, QStringLiteral("UserIcinfo"), {"卡号", "姓名", "住址"});
}

QList<QStringList> propertyListEntries(const TDM4& db) {
    QList<QStringList> entries =
        columnsOf(db, QStringLiteral("wuyecard"),
                  {"卡号", "持卡人姓名", "持卡人电话", "所属部门", "注销状态", "备注"});
    for (QStringList& entry : entries)
        entry[4] = cancelledInWords(entry[4]);
    return entries;
}

QStringList deviceNames(const TDM4& db) {
    QStringList names;
    for (const QStringList& entry : columnsOf(db, QStringLiteral("controlinfo"), {"ControlName"}))
        names << entry.first();
    return names;
}

QList<QStringList> deviceEntries(const TDM4& db) {
    return columnsOf(db, QStringLiteral("controlinfo"), {"ControlNo", "ControlName"});
}

} // namespace corvanta
