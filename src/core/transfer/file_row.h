#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace corvanta {

// What a row of an imported file is checked against besides itself: the
// database, and the rows of the file before it.
struct CheckContext {
    QSet<QString> buildings;
    // Each building under its device number (cardNumberKey: 7 and 07 are one),
    // as stored and then as each checked row of a device file leaves it.
    QMultiHash<QString, QString> deviceNumbers;
    QString today;
    QString now;
};

// One row of a file, its values in the order of the table's file columns.
// Looked up by column name like a stored row, without a map per row: an
// import checks tens of thousands of them.
class FileRow {
public:
    FileRow() = default;
    FileRow(const QHash<QString, qsizetype>& positions, QStringList values)
        : m_positions(&positions), m_values(std::move(values)) {}

    const QString& value(const QString& column) const {
        return m_values.at(m_positions->value(column));
    }
    void insert(const QString& column, const QString& text) {
        m_values[m_positions->value(column)] = text;
    }
    const QStringList& values() const { return m_values; }

private:
    const QHash<QString, qsizetype>* m_positions = nullptr;
    QStringList m_values;
};

// Checks one row of the file and fills the row to store from it; returns the
// reasons it is refused, none when it may be stored. The context learns what
// the row holds that a later row must not repeat.
using RowCheck = QStringList (*)(const FileRow& file, CheckContext& context, FileRow& stored);

} // namespace corvanta
