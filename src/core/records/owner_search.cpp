#include "core/records/owner_search.h"

#include "core/store/tdm4.h"

namespace corvanta {

QList<QStringList> searchOwners(const TDM4& db, const QString& condition, const QString& text) {
    static const QStringList searchable{QStringLiteral("卡号"), QStringLiteral("姓名"),
                                        QStringLiteral("住址")};
    QList<QStringList> entries;
    if (!searchable.contains(condition))
        return entries;
    // The column is one of the three names above, never typed text.
    QSqlQuery query = db.exec(QStringLiteral("SELECT \"卡号\", \"姓名\", \"住址\" FROM "
                                             "\"UserIcinfo\" WHERE \"%1\" = ? ORDER BY \"id\"")
                                  .arg(condition),
                              {text});
    for (; query.isValid(); query.next())
        entries << QStringList{query.value(0).toString(), query.value(1).toString(),
                               query.value(2).toString()};
    return entries;
}

} // namespace corvanta
