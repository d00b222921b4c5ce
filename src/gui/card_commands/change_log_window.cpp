/*
 * Shows the change log in a LogView with four filters of its own (table, record, operator and
 * desk) and a details table for the clicked row's fields, with their values before and after.
 * readRows keeps the loaded entries in m_shown, so a list row number is an index into it. The list
 * gets each entry with its changes reduced to the field names, while the export gets every field
 * in full. showRecord resets the filters onto one record and searches; followLog refills the list
 * and redraws the selected row's details.
 */
#include "gui/card_commands/change_log_window.h"

#include "core/records/change_log.h"
#include "core/records/change_log_words.h"
#include "core/transfer/log_export.h"
#include "gui/card_commands/log_view.h"
#include "gui/widgets/store_guard.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>

namespace corvanta {

namespace {

// The longest text of each column but the changes, last.
const QStringList& widestTexts() {
    // Built once on the first call; its order follows the columns that come before the changes.
    static const QStringList widest{
        QStringLiteral("2014-07-30 08:05:00"), QStringLiteral("管理员管理员"),
        QStringLiteral("前台工作站一"),        QStringLiteral("物业卡"),
        QStringLiteral("1 号楼 A 座"),         QStringLiteral("加入黑名单")};
    return widest;
}

// What the list shows of a row: the changed fields' names alone, the values
// being below it.
QStringList shownFields(const ChangeLogEntry& entry) {
    QStringList fields = ChangeLogFields(entry);
    QStringList names;
    for (const ShownChange& change : shownChanges(entry))
        names << change.field;
    // The last field, the changes, becomes their names joined: a row changing fields A and B shows
    // "A、B".
    fields.last() = names.join(QStringLiteral("、"));
    return fields;
}

} // namespace

ChangeLogWindow::ChangeLogWindow(CardStore& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setObjectName(QStringLiteral("changeLogWindow"));
    setWindowTitle(QStringLiteral("操作记录"));
    resize(1000, 600);

    m_table = new QComboBox(this);
    m_table->setObjectName(QStringLiteral("changeTableBox"));
    // The first item carries an empty table name, so choosing it filters on no table.
    m_table->addItem(QStringLiteral("全部"), QString());
    for (const AuditedTable& table : auditedTables())
        m_table->addItem(table.words, table.name);
    const auto makeEdit = [this](const QString& objectName) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(objectName);
        return edit;
    };
    m_key = makeEdit(QStringLiteral("changeKeyEdit"));
    m_operator = makeEdit(QStringLiteral("changeOperatorEdit"));
    m_desk = makeEdit(QStringLiteral("changeDeskEdit"));

    // makeDetails is handed over bound to this window; m_changes is set only when the view calls
    // it.
    m_view = new LogView(db,
                         {.namePrefix = QStringLiteral("change"),
                          .listName = QStringLiteral("changeLogList"),
                          .captions = ChangeLogCaptions(),
                          .widestTexts = widestTexts(),
                          .filters = {{QStringLiteral("数据："), m_table},
                                      {QStringLiteral("记录："), m_key},
                                      {QStringLiteral("操作员："), m_operator},
                                      {QStringLiteral("工作站："), m_desk}},
                          .makeDetails = std::bind_front(&ChangeLogWindow::makeDetails, this),
                          .exportTitle = QStringLiteral("导出操作记录"),
                          .exportFileName = QStringLiteral("操作记录.csv")},
                         this);
    (new QVBoxLayout(this))->addWidget(m_view);

    connect(m_view, &LogView::searchAsked, this, &ChangeLogWindow::showRows);
    connect(m_view, &LogView::rowClicked, this, &ChangeLogWindow::showChangesOf);
}

QWidget* ChangeLogWindow::makeDetails(QWidget* parent) {
    m_changes = new QTableWidget(0, 3, parent);
    m_changes->setObjectName(QStringLiteral("changeDetails"));
    m_changes->setHorizontalHeaderLabels(
        {QStringLiteral("字段"), QStringLiteral("之前"), QStringLiteral("之后")});
    m_changes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_changes->verticalHeader()->hide();
    m_changes->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return m_changes;
}

void ChangeLogWindow::showRows() {
    if (!readRows())
        return;
    // The file holds the values the list leaves to the details.
    m_view->showRows(logRows(m_shown, shownFields), logRows(m_shown, ChangeLogFields));
    // Details of a row from the old list would no longer match, so they are emptied until a row is
    // clicked.
    m_changes->setRowCount(0);
}

void ChangeLogWindow::followLog() {
    if (!readRows())
        return;
    m_view->refillRows(logRows(m_shown, shownFields), logRows(m_shown, ChangeLogFields));
    // The selected row's details are redrawn from the new m_shown; with no valid selection they
    // stay empty.
    showChangesOf(m_view->selectedRow());
}

bool ChangeLogWindow::readRows() {
    ChangeLogFilter filter;
    filter.table = m_table->currentData().toString();
    filter.key = m_key->text().trimmed();
    // Account and desk names are kept as they were typed, blanks included.
    filter.operatorName = m_operator->text();
    filter.desk = m_desk->text();
    filter.from = m_view->from();
    filter.to = m_view->to();
    QList<ChangeLogEntry> found;
    // m_shown is replaced only after a load went through, so on failure it still matches the rows
    // on screen.
    if (!guardStore(this, [&] { found = LoadChangeLog(m_db, filter); }))
        return false;
    m_shown = std::move(found);
    return true;
}

void ChangeLogWindow::showRecord(const QString& table, const QString& key) {
    // findData gives -1 for a table the box does not list; max turns that into the first item,
    // every table.
    m_table->setCurrentIndex(std::max(0, m_table->findData(table)));
    m_key->setText(key);
    m_operator->clear();
    m_desk->clear();
    // Operator, desk and dates are cleared so that no other filter hides the record's rows.
    m_view->clearDates();
    showRows();
}

void ChangeLogWindow::showChangesOf(int row) {
    m_changes->setRowCount(0);
    // A row past either end, such as -1 when nothing is selected, leaves the details empty.
    if (row < 0 || row >= m_shown.size())
        return;
    const QList<ShownChange> changes = shownChanges(m_shown[row]);
    m_changes->setRowCount(int(changes.size()));
    for (int i = 0; i < changes.size(); ++i) {
        m_changes->setItem(i, 0, new QTableWidgetItem(changes[i].field));
        m_changes->setItem(i, 1, new QTableWidgetItem(changes[i].before));
        m_changes->setItem(i, 2, new QTableWidgetItem(changes[i].after));
    }
}

} // namespace corvanta
