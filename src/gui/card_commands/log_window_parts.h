#pragma once

#include <QDate>
#include <QStringList>

class QByteArray;
class QCheckBox;
class QDateEdit;
class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace corvanta {

class ReportList;
class CardStore;

// The pieces the log windows share: the range of dates, the fixed column
// widths and the export of the rows shown.

// "日期：" with its two dates, from a month ago to today; the dates are offered
// for editing only while the box is ticked.
class DateRangeFilter {
public:
    DateRangeFilter(QWidget* parent, QHBoxLayout* filters);
    // The range when ticked; invalid dates (no filter) otherwise.
    QDate from() const;
    QDate to() const;
    void clear();

private:
    QCheckBox* m_byDate;
    QDateEdit* m_from;
    QDateEdit* m_to;
};

// The foot of a log window: the count of rows shown at the left, "导出" and
// "关闭" at the right; "关闭" closes the window. The controls' object names
// start with prefix ("logCountLabel", "logExportButton", "logCloseButton").
struct LogFooter {
    QLabel* count;
    QPushButton* exportButton;
    QHBoxLayout* layout;
};
LogFooter makeLogFooter(QDialog* window, const QString& prefix);

// Each column as wide as the widest of its caption and the longest text it
// takes, so that nothing is cut; the last column takes the rest. Fixed, not
// measured over the rows: a log may hold many thousands.
void sizeLogColumns(ReportList* list, const QStringList& captions, const QStringList& widest);

// "导出": asks for a file in the database's folder, suggesting fileName, and
// writes bytes there whole; tells how many rows went where.
void exportLogRows(QWidget* parent, const CardStore& db, const QString& title,
                   const QString& fileName, const QByteArray& bytes, qsizetype rows);

} // namespace corvanta
