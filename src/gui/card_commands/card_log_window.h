#pragma once

#include "core/records/card_log.h"

#include <QDialog>
#include <QList>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvanta {

class DateRangeFilter;
class ReportList;
class CardStore;

// "制卡记录": the card log, newest first, filtered by card number, operator
// and a range of dates; the rows shown can be saved as a CSV file. The window
// only reads the log.
class CardLogWindow : public QDialog {
    Q_OBJECT

public:
    CardLogWindow(CardStore& db, QWidget* parent = nullptr);
    ~CardLogWindow() override;

    // Reads the log again under the filters as they stand.
    void showRows();

private:
    void exportShown();

    CardStore& m_db;
    QLineEdit* m_cardNo;
    QLineEdit* m_operator;
    std::unique_ptr<DateRangeFilter> m_dates;
    QPushButton* m_search;
    QPushButton* m_export;
    QLabel* m_count;
    ReportList* m_list;
    QList<CardLogEntry> m_shown;
};

} // namespace corvanta
