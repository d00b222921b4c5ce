#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <utility>

class QCheckBox;
class QDateEdit;
class QDialog;
class QLabel;

namespace corvanta {

class CardStore;
class ReportList;

// The body of a log window: the window's filters, "日期：" with its two dates,
// "查询", the list, and at the foot the count of rows shown, "导出" and "关闭".
// The view only shows what the window read; "导出" writes the rows last shown.
class LogView : public QWidget {
    Q_OBJECT

public:
    // What sets one log window's view apart from the other's.
    struct Setup {
        // Begins the object names of "查询" and of the foot's controls: "log"
        // gives logSearchButton, logCountLabel, logExportButton, logCloseButton.
        QString namePrefix;
        QString listName;
        QStringList captions;
        // The longest text of each column but the last, which takes the rest.
        QStringList widestTexts;
        // The window's own filters, each after its caption, ahead of the dates.
        QList<std::pair<QString, QWidget*>> filters;
        // Makes what the window shows below the list, if anything; it is made
        // after the list so that Tab reaches it after the list too.
        std::function<QWidget*(QWidget* parent)> makeDetails;
        // "导出": the file chooser's title and the file it suggests.
        QString exportTitle;
        QString exportFileName;
    };

    LogView(const CardStore& db, Setup setup, QDialog* window);

    // The range of dates when ticked; invalid dates (no filter) otherwise.
    QDate from() const;
    QDate to() const;
    void clearDates();

    // Lists shown and counts it; "导出" writes exported, the same rows as the
    // log holds them, from now on.
    void showRows(QList<QStringList> shown, QList<QStringList> exported);
    // The same, as the operator left the list: the entry selected and the
    // scroll kept, for rows another desk added.
    void refillRows(QList<QStringList> shown, QList<QStringList> exported);
    // The row selected in the list, -1 when there is none.
    int selectedRow() const;

signals:
    // "查询", or Enter in a filter's text field.
    void searchAsked();
    // A row of the list clicked with the mouse.
    void rowClicked(int row);

private:
    void makeDateFilter(QLayout* filters);
    void sizeColumns();
    void exportShown();
    // Keeps the rows "导出" writes and shows how many there are.
    void showCount(QList<QStringList> exported);

    const CardStore& m_db;
    Setup m_setup;
    QCheckBox* m_byDate;
    QDateEdit* m_from;
    QDateEdit* m_to;
    ReportList* m_list;
    QLabel* m_count;
    QList<QStringList> m_exported;
};

} // namespace corvanta
