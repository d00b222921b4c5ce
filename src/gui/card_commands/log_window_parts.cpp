/*
 * Shared pieces that a log window puts together itself. DateRangeFilter adds the date check box
 * and its two date edits to a given filter row and reports the range. makeLogFooter builds the
 * count label, "导出" and "关闭", and wires only "关闭". sizeLogColumns sets fixed column widths from
 * sample texts. exportLogRows writes CSV bytes the caller has already built. None of these holds
 * rows or reads the database, so the caller keeps the exported rows and connects "导出" itself.
 */
#include "gui/card_commands/log_window_parts.h"

#include "core/base/clock.h"
#include "core/store/tables/card_store.h"
#include "gui/transfer/data_commands.h"
#include "gui/widgets/file_dialog.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/report_list.h"
#include "gui/widgets/tab_widgets.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace corvanta {

namespace {

// The starting "from" date is today less this many days.
constexpr int kDaysShownAtFirst = 30;

QDateEdit* makeDateEdit(QWidget* parent, const QString& objectName, const QDate& date) {
    auto* edit = new QDateEdit(date, parent);
    edit->setObjectName(objectName);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    return edit;
}

} // namespace

// Not a QObject: the widgets belong to parent, and the filter only keeps pointers to them. The
// object names are fixed, whatever prefix the window uses.
DateRangeFilter::DateRangeFilter(QWidget* parent, QHBoxLayout* filters) {
    const QDate today = Clock::now().date();
    m_byDate = makeCheckBox(parent, QStringLiteral("logByDateBox"), QStringLiteral("日期："));
    m_from = makeDateEdit(parent, QStringLiteral("logFromDate"), today.addDays(-kDaysShownAtFirst));
    m_to = makeDateEdit(parent, QStringLiteral("logToDate"), today);
    filters->addWidget(m_byDate);
    filters->addWidget(m_from);
    filters->addWidget(new QLabel(QStringLiteral("至"), parent));
    filters->addWidget(m_to);
    // Dates that do not filter are not offered for editing.
    QObject::connect(m_byDate, &QCheckBox::toggled, m_from, &QWidget::setEnabled);
    QObject::connect(m_byDate, &QCheckBox::toggled, m_to, &QWidget::setEnabled);
    // toggled fires only on a change, so the edits are disabled here to match an unticked start.
    m_from->setEnabled(false);
    m_to->setEnabled(false);
}

// Invalid when unticked, meaning no lower bound; to() works the same for the upper bound.
QDate DateRangeFilter::from() const {
    return m_byDate->isChecked() ? m_from->date() : QDate();
}

QDate DateRangeFilter::to() const {
    return m_byDate->isChecked() ? m_to->date() : QDate();
}

// Unticking disables the edits too, through the toggled connections.
void DateRangeFilter::clear() {
    m_byDate->setChecked(false);
}

// The widgets are parented to the window, and the layout is returned unparented for the caller to
// add. "导出" is left unconnected.
LogFooter makeLogFooter(QDialog* window, const QString& prefix) {
    auto* count = new QLabel(window);
    count->setObjectName(prefix + QStringLiteral("CountLabel"));
    QPushButton* exportButton =
        makeButton(window, prefix + QStringLiteral("ExportButton"), QStringLiteral("导出"));
    QPushButton* close =
        makeButton(window, prefix + QStringLiteral("CloseButton"), QStringLiteral("关闭"));
    // "关闭" accepts the dialog.
    QObject::connect(close, &QPushButton::clicked, window, &QDialog::accept);
    auto* layout = new QHBoxLayout;
    layout->addWidget(count);
    layout->addStretch();
    layout->addWidget(exportButton);
    layout->addWidget(close);
    return {count, exportButton, layout};
}

// Only columns listed in widest are sized, so the last column keeps its own width. captions must
// hold at least widest.size() entries. Example: caption 60 px and text 100 px give 116 px.
void sizeLogColumns(ReportList* list, const QStringList& captions, const QStringList& widest) {
    const QFontMetrics metrics = list->fontMetrics();
    constexpr int kPadding = 16;
    for (int column = 0; column < widest.size(); ++column)
        list->setColumnWidth(column, std::max(metrics.horizontalAdvance(widest[column]),
                                              metrics.horizontalAdvance(captions[column])) +
                                         kPadding);
}

// bytes and rows come from the caller, so the count told always matches what the caller says it
// wrote.
void exportLogRows(QWidget* parent, const CardStore& db, const QString& title,
                   const QString& fileName, const QByteArray& bytes, qsizetype rows) {
    const QString path = FileDialog::saveFileName(
        parent, title, QFileInfo(db.filePath()).absoluteDir().filePath(fileName),
        QStringLiteral("CSV 文件 (*.csv);;所有文件 (*)"));
    // An empty path is a cancelled chooser.
    if (path.isEmpty())
        return;
    // After a failed save, no success notice is shown.
    if (!saveWholeFile(parent, db, path, bytes))
        return;
    MessageBox::notice(parent, QStringLiteral("导出成功：%1条记录已写入 %2。")
                                   .arg(rows)
                                   .arg(QDir::toNativeSeparators(path)));
}

} // namespace corvanta
