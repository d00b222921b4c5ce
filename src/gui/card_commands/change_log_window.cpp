#include "gui/card_commands/change_log_window.h"

#include "core/records/change_log.h"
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
    static const QStringList widest{
        QStringLiteral("2014-07-30 08:05:00"), QStringLiteral("管理员管理员"),
        QStringLiteral("前台工作站一"),        QStringLiteral("操作员账号"),
        QStringLiteral("1 号楼 A 座"),         QStringLiteral("新增")};
    return widest;
}

// What the list shows of a row: the table in words, the changed fields'
// names; a bulk row's counts with them.
QStringList shownFields(const ChangeLogEntry& entry) {
    QStringList fields = ChangeLogFields(entry);
    fields[3] = auditedTableWords(entry.table);
    QStringList names;
    for (const FieldChange& change : entry.changes)
        names << change.field;
    fields[6] = names.join(QStringLiteral("、"));
    return fields;
}

QTableWidgetItem* cell(const std::optional<QString>& value) {
    return new QTableWidgetItem(value.value_or(QString()));
}

} // namespace

ChangeLogWindow::ChangeLogWindow(CardStore& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setObjectName(QStringLiteral("changeLogWindow"));
    setWindowTitle(QStringLiteral("操作记录"));
    resize(1000, 600);

    m_table = new QComboBox(this);
    m_table->setObjectName(QStringLiteral("changeTableBox"));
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
    ChangeLogFilter filter;
    filter.table = m_table->currentData().toString();
    filter.key = m_key->text().trimmed();
    // Account and desk names are kept as they were typed, blanks included.
    filter.operatorName = m_operator->text();
    filter.desk = m_desk->text();
    filter.from = m_view->from();
    filter.to = m_view->to();
    QList<ChangeLogEntry> found;
    if (!guardStore(this, [&] { found = LoadChangeLog(m_db, filter); }))
        return;
    m_shown = std::move(found);
    // The file holds the changes as the log does, not as the list names them.
    m_view->showRows(logRows(m_shown, shownFields), logRows(m_shown, ChangeLogFields));
    m_changes->setRowCount(0);
}

void ChangeLogWindow::showRecord(const QString& table, const QString& key) {
    m_table->setCurrentIndex(std::max(0, m_table->findData(table)));
    m_key->setText(key);
    m_operator->clear();
    m_desk->clear();
    m_view->clearDates();
    showRows();
}

void ChangeLogWindow::showChangesOf(int row) {
    m_changes->setRowCount(0);
    if (row < 0 || row >= m_shown.size())
        return;
    const QList<FieldChange>& changes = m_shown[row].changes;
    m_changes->setRowCount(int(changes.size()));
    for (int i = 0; i < changes.size(); ++i) {
        const FieldChange& change = changes[i];
        m_changes->setItem(i, 0, new QTableWidgetItem(change.field));
        m_changes->setItem(i, 1, cell(change.before));
        // A value never logged shows what became of it instead.
        m_changes->setItem(i, 2, cell(change.note.isEmpty() ? change.after : change.note));
    }
}

} // namespace corvanta
