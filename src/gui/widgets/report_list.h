#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QTreeView>

namespace corvanta {

// The look and behaviour of every report list: grid lines, whole-row single
// selection that stays plain to see, clickable headers, no editing.
void showAsReport(QTreeView* view);

// The rows of a report list, held as the texts the query gave them, one
// after another in a single buffer: no object per row or per text, so tens of
// thousands of rows cost little more than their characters.
class ReportModel : public QAbstractTableModel {
    Q_OBJECT

public:
    ReportModel(const QStringList& columns, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    QStringList row(int row) const;
    QStringList column(int column) const;
    // Replaces every row in one reset.
    void setRows(QList<QStringList> rows);
    void appendRow(const QStringList& texts);
    void setRow(int row, const QStringList& texts);
    void removeRow(int row);
    // Puts the rows in the given order (element i: the row that goes i-th);
    // selection and current entry move with their rows.
    void reorder(const QList<int>& order);

private:
    QStringView cell(int row, int column) const;
    QList<QStringList> allRows() const;
    // Puts the rows' texts, padded or cut to the columns, into the buffer.
    void store(const QList<QStringList>& rows);

    QStringList m_columns;
    int m_rowCount = 0;
    QString m_texts;
    // Where each cell starts in m_texts, row by row; one more for the end.
    QList<qsizetype> m_starts{0};
};

// A read-only list of rows with grid lines and whole-row selection over a
// ReportModel. Commands act on "the selected entry": selectedRow().
class ReportList : public QTreeView {
    Q_OBJECT

public:
    ReportList(const QString& objectName, const QStringList& columns, QWidget* parent);

    ReportModel* rows() const { return m_rows; }
    // Replaces the rows; nothing is selected afterwards.
    void setRows(QList<QStringList> rows);
    // Replaces the rows as they are now stored, as the operator left the list:
    // in the order last sorted, the entry with the same first column still
    // selected, scrolled where it was.
    void refill(QList<QStringList> rows);
    // The order a header click put the rows in, which a refill keeps.
    void sortedBy(int column, bool descending);
    // The selected row, -1 when there is none.
    int selectedRow() const;
    // Makes the row the current and only selected one.
    void selectRow(int row);
    // No row selected and none current.
    void clearChoice();

signals:
    // A row clicked with the mouse.
    void rowClicked(int row);

private:
    ReportModel* m_rows;
    int m_sortColumn = -1;
    bool m_sortDescending = false;
};

} // namespace corvanta
