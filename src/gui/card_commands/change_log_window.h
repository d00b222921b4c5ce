#pragma once

#include "core/store/tables/change_log_table.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace corvanta {

class CardStore;
class LogView;

// "操作记录": the change log of the records, newest first, filtered by table,
// record, operator, desk and a range of dates; the selected row's fields are
// shown with their values before and after side by side, and the rows shown
// can be saved as a CSV file. The window only reads the log.
class ChangeLogWindow : public QDialog {
    Q_OBJECT

public:
    ChangeLogWindow(CardStore& db, QWidget* parent = nullptr);

    // Reads the log again under the filters as they stand.
    void showRows();
    // The same for rows another desk wrote, the list as the operator left it
    // and the selected row's changes shown.
    void followLog();
    // The rows of one record alone: the other filters are cleared.
    void showRecord(const QString& table, const QString& key);

private:
    // Reads the rows under the filters as they stand; false when they cannot be read.
    bool readRows();
    QWidget* makeDetails(QWidget* parent);
    void showChangesOf(int row);

    CardStore& m_db;
    QComboBox* m_table;
    QLineEdit* m_key;
    QLineEdit* m_operator;
    QLineEdit* m_desk;
    LogView* m_view;
    QTableWidget* m_changes = nullptr;
    QList<ChangeLogEntry> m_shown;
};

} // namespace corvanta
