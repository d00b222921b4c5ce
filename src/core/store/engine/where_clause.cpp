/*
 * Builds the WHERE part of a filtered read: each call adds one column comparison with a "?" mark
 * and appends its value, so the marks in text() and the list from values() stay in the same order
 * when bound. Conditions are joined with AND.
 */
#include "core/store/engine/where_clause.h"

#include "core/store/engine/statement_names.h"

namespace corvanta {

void WhereClause::equal(const QString& column, const QString& value) {
    add(column, "=", value);
}

void WhereClause::atLeast(const QString& column, const QString& value) {
    add(column, ">=", value);
}

void WhereClause::below(const QString& column, const QString& value) {
    add(column, "<", value);
}

void WhereClause::add(const QString& column, const char* comparison, const QString& value) {
    // An empty value adds neither a condition nor a value, so marks and bound values keep the same
    // count; a clause given only empty values gives empty text().
    if (value.isEmpty())
        return;
    m_conditions << QStringLiteral("%1 %2 ?").arg(quoted(column), QLatin1String(comparison));
    m_values << value;
}

QString WhereClause::text() const {
    if (m_conditions.isEmpty())
        return QString();
    return QStringLiteral(" WHERE ") + m_conditions.join(QStringLiteral(" AND "));
}

} // namespace corvanta
