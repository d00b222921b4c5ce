/*
 * Builds the body of a log window: a filter row ending in the date range and "查询", a ReportList,
 * and a foot holding the row count, "导出" and "关闭". The owning window does the reading. It listens
 * to searchAsked and rowClicked, reads the range through from() and to(), and hands rows back
 * through showRows or refillRows. Each of those calls takes two lists: the text to display and the
 * rows "导出" writes. The count and the export both follow the second list, which is kept until the
 * next call, so an export writes what was last handed over, not what the list happens to hold.
 */
#include "gui/card_commands/log_view.h"

#include "core/base/clock.h"
#include "core/store/tables/card_store.h"
#include "core/transfer/csv.h"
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
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

namespace corvanta {

namespace {

// The "from" date starts this many days before today, so an unticked filter still offers the last
// month once it is ticked.
constexpr int kDaysShownAtFirst = 30;

// Calendar popup and a fixed year/month/day format, so both ends of the range read the same.
QDateEdit* makeDateEdit(QWidget* parent, const QString& objectName, const QDate& date) {
    auto* edit = new QDateEdit(date, parent);
    edit->setObjectName(objectName);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    return edit;
}

} // namespace

LogView::LogView(const CardStore& db, Setup setup, QDialog* window)
    : QWidget(window), m_db(db), m_setup(std::move(setup)) {
    auto* filters = new QHBoxLayout;
    // Each filter widget follows its caption label. Text fields also search on Enter, so typing
    // and pressing Enter acts like clicking "查询".
    for (const auto& [caption, field] : std::as_const(m_setup.filters)) {
        filters->addWidget(new QLabel(caption, this));
        filters->addWidget(field);
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            connect(edit, &QLineEdit::returnPressed, this, &LogView::searchAsked);
    }
    // Made here but added after the dates, so the row reads: the window's filters, then the dates,
    // then "查询".
    QPushButton* search = makeButton(this, m_setup.namePrefix + QStringLiteral("SearchButton"),
                                     QStringLiteral("查询"));
    makeDateFilter(filters);
    filters->addWidget(search);
    filters->addStretch();

    m_list = new ReportList(m_setup.listName, m_setup.captions, this);
    // Widths are set once, from Setup alone, before any row arrives.
    sizeColumns();
    QWidget* body = m_list;
    // With a details maker, the list and the details share a vertical splitter. Stretch factors 3
    // and 1 give the list three quarters of any extra height.
    if (m_setup.makeDetails) {
        auto* split = new QSplitter(Qt::Vertical, this);
        split->addWidget(m_list);
        split->addWidget(m_setup.makeDetails(this));
        split->setStretchFactor(0, 3);
        split->setStretchFactor(1, 1);
        body = split;
    }

    m_count = new QLabel(this);
    m_count->setObjectName(m_setup.namePrefix + QStringLiteral("CountLabel"));
    QPushButton* exportButton = makeButton(
        this, m_setup.namePrefix + QStringLiteral("ExportButton"), QStringLiteral("导出"));
    QPushButton* close = makeButton(this, m_setup.namePrefix + QStringLiteral("CloseButton"),
                                    QStringLiteral("关闭"));
    auto* foot = new QHBoxLayout;
    foot->addWidget(m_count);
    foot->addStretch();
    foot->addWidget(exportButton);
    foot->addWidget(close);

    // The window's own margins frame the view, as they would its controls.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(filters);
    // Only the body stretches; the filter row and the foot keep their natural height.
    layout->addWidget(body, 1);
    layout->addLayout(foot);

    connect(search, &QPushButton::clicked, this, &LogView::searchAsked);
    connect(m_list, &ReportList::rowClicked, this, &LogView::rowClicked);
    connect(exportButton, &QPushButton::clicked, this, &LogView::exportShown);
    // "关闭" accepts the dialog rather than rejecting it.
    connect(close, &QPushButton::clicked, window, &QDialog::accept);
}

// Builds the date check box and the two date edits and adds them to the filter row; their object
// names are fixed and do not take namePrefix.
void LogView::makeDateFilter(QLayout* filters) {
    const QDate today = Clock::now().date();
    m_byDate = makeCheckBox(this, QStringLiteral("logByDateBox"), QStringLiteral("日期："));
    m_from = makeDateEdit(this, QStringLiteral("logFromDate"), today.addDays(-kDaysShownAtFirst));
    m_to = makeDateEdit(this, QStringLiteral("logToDate"), today);
    filters->addWidget(m_byDate);
    filters->addWidget(m_from);
    filters->addWidget(new QLabel(QStringLiteral("至"), this));
    filters->addWidget(m_to);
    // Dates that do not filter are not offered for editing.
    connect(m_byDate, &QCheckBox::toggled, m_from, &QWidget::setEnabled);
    connect(m_byDate, &QCheckBox::toggled, m_to, &QWidget::setEnabled);
    // toggled fires only on a change of state, so the starting disabled state has to be set here
    // by hand.
    m_from->setEnabled(false);
    m_to->setEnabled(false);
}

// Each column as wide as the widest of its caption and the longest text it
// takes, so that nothing is cut. Fixed, not measured over the rows: a log may
// hold many thousands.
void LogView::sizeColumns() {
    const QFontMetrics metrics = m_list->fontMetrics();
    constexpr int kPadding = 16;
    const QStringList& widest = m_setup.widestTexts;
    // The loop runs over widestTexts only, so a column with no entry there, such as the last,
    // keeps the list's own width. It also indexes captions, so captions needs at least as many
    // entries as widestTexts. Example: a caption 80 px wide and a widest text 120 px wide give 120
    // + 16 = 136 px.
    for (int column = 0; column < widest.size(); ++column)
        m_list->setColumnWidth(column,
                               std::max(metrics.horizontalAdvance(widest[column]),
                                        metrics.horizontalAdvance(m_setup.captions[column])) +
                                   kPadding);
}

// An invalid QDate is how callers learn there is no lower bound; to() does the same for the upper.
QDate LogView::from() const {
    return m_byDate->isChecked() ? m_from->date() : QDate();
}

QDate LogView::to() const {
    return m_byDate->isChecked() ? m_to->date() : QDate();
}

// Unticking also disables both edits through the toggled connections, but only if the box was
// ticked before.
void LogView::clearDates() {
    m_byDate->setChecked(false);
}

// setRows starts the list afresh, unlike refill; in both cases the count shown comes from
// exported, not from shown.
void LogView::showRows(QList<QStringList> shown, QList<QStringList> exported) {
    m_list->setRows(std::move(shown));
    showCount(std::move(exported));
}

void LogView::refillRows(QList<QStringList> shown, QList<QStringList> exported) {
    m_list->refill(std::move(shown));
    showCount(std::move(exported));
}

int LogView::selectedRow() const {
    return m_list->selectedRow();
}

void LogView::showCount(QList<QStringList> exported) {
    m_exported = std::move(exported);
    // Example: 1250 exported rows show as "共1250条记录", even if the list displays them differently.
    m_count->setText(QStringLiteral("共%1条记录").arg(m_exported.size()));
}

// Asks for a file in the database's folder and writes the rows there whole.
void LogView::exportShown() {
    // The top-level window parents the dialogs, so they stay over the log window rather than over
    // this inner widget.
    QWidget* parent = window();
    // The suggested file is exportFileName inside the folder that holds the database file.
    const QString path = FileDialog::saveFileName(
        parent, m_setup.exportTitle,
        QFileInfo(m_db.filePath()).absoluteDir().filePath(m_setup.exportFileName),
        QStringLiteral("CSV 文件 (*.csv);;所有文件 (*)"));
    // An empty path means the chooser was cancelled; nothing is written.
    if (path.isEmpty())
        return;
    // The CSV has the captions as its header row and m_exported as its body. If the save fails, no
    // success notice follows.
    if (!saveWholeFile(parent, m_db, path, csvFile(m_setup.captions, m_exported)))
        return;
    // The number reported is the number of rows written, taken from the same list.
    MessageBox::notice(parent, QStringLiteral("导出成功：%1条记录已写入 %2。")
                                   .arg(m_exported.size())
                                   .arg(QDir::toNativeSeparators(path)));
}

} // namespace corvanta
