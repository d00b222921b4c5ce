#pragma once

#include "core/store/tables/change_log.h"

#include <QDialog>
#include <QList>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace corvanta {

class DateRangeFilter;
class ReportList;
class CardStore;

// "操作记录": the change log of the records, newest first, filtered by table,
// record, operator, desk and a range of dates; the selected row's fields are
// shown with their values before and after side by side, and the rows shown
// can be saved as a CSV file. The window only reads the log.
class ChangeLogWindow : public QDialog {
    Q_OBJECT

public:
    ChangeLogWindow(CardStore& db, QWidget* parent = nullptr);
    ~ChangeLogWindow() override;

    // Reads the log again under the filters as they stand.
    void showRows();
    // The rows of one record alone: the other filters are cleared.
    void showRecord(const QString& table, const QString& key);

private:
    void showChangesOf(int row);
    void exportShown();

    CardStore& m_db;
    QComboBox* m_table;
    QLineEdit* m_key;
    QLineEdit* m_operator;
    QLineEdit* m_desk;
    std::unique_ptr<DateRangeFilter> m_dates;
    QPushButton* m_search;
    QPushButton* m_export;
    QLabel* m_count;
    ReportList* m_list;
    QTableWidget* m_changes;
    QList<ChangeLogEntry> m_shown;
};

} // namespace corvanta
