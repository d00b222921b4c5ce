#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace corvanta {

// The conditions of a filtered read, each with its bound value. A condition
// whose value is empty is left out: a field a filter leaves empty does not
// filter.
class WhereClause {
public:
    void equal(const QString& column, const QString& value);
    void atLeast(const QString& column, const QString& value);
    void below(const QString& column, const QString& value);

    // " WHERE …" joining the conditions, or empty text when there are none.
    QString text() const;
    const QVariantList& values() const { return m_values; }

private:
    void add(const QString& column, const char* comparison, const QString& value);

    QStringList m_conditions;
    QVariantList m_values;
};

} // namespace corvanta
