#include "gui/widgets/report_list.h"

#include <QHeaderView>
#include <utility>

namespace corvanta {

void showAsReport(QTreeView* view) {
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Styling the items' borders takes their selection colours away with it:
    // give them back, and keep them when the list loses the focus, so the
    // selected entry stays plain to see while the operator works elsewhere.
    view->setStyleSheet(
        QStringLiteral("QTreeView::item { border: 1px solid #d8d8d8; }"
                       "QTreeView::item:selected { background: palette(highlight); color: "
                       "palette(highlighted-text); }"));
    QPalette colours = view->palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    view->setPalette(colours);
    view->header()->setSectionsClickable(true);
}

ReportModel::ReportModel(const QStringList& columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(columns) {}

int ReportModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ReportModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ReportModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const QStringList& texts = m_rows[index.row()];
    return index.column() < texts.size() ? texts[index.column()] : QString();
}

QVariant ReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section >= m_columns.size())
        return {};
    return m_columns[section];
}

QStringList ReportModel::column(int column) const {
    QStringList texts;
    texts.reserve(m_rows.size());
    for (const QStringList& row : m_rows)
        texts << row.value(column);
    return texts;
}

void ReportModel::setRows(QList<QStringList> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void ReportModel::appendRow(const QStringList& texts) {
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size()));
    m_rows << texts;
    endInsertRows();
}

void ReportModel::setRow(int row, const QStringList& texts) {
    m_rows[row] = texts;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void ReportModel::removeRow(int row) {
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

void ReportModel::reorder(const QList<int>& order) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<int> newPlace(order.size());
    QList<QStringList> sorted;
    sorted.reserve(order.size());
    for (int place = 0; place < order.size(); ++place) {
        newPlace[order[place]] = place;
        sorted << std::move(m_rows[order[place]]);
    }
    m_rows = std::move(sorted);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before)
        after << index(newPlace[old.row()], old.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

ReportList::ReportList(const QString& objectName, const QStringList& columns, QWidget* parent)
    : QTreeView(parent), m_rows(new ReportModel(columns, this)) {
    setObjectName(objectName);
    setModel(m_rows);
    showAsReport(this);
    connect(this, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { emit rowClicked(index.row()); });
}

void ReportList::setRows(QList<QStringList> rows) {
    m_rows->setRows(std::move(rows));
}

int ReportList::selectedRow() const {
    const QModelIndexList selected = selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void ReportList::selectRow(int row) {
    selectionModel()->setCurrentIndex(m_rows->index(row, 0), QItemSelectionModel::ClearAndSelect |
                                                                 QItemSelectionModel::Rows);
}

void ReportList::clearChoice() {
    selectionModel()->clear();
}

} // namespace corvanta
