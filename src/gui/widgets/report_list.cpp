/*
 * ReportModel keeps a table of strings as one concatenated QString plus an offset list of
 * rows×columns+1 entries. Cell (r, c) is the span between offsets r×columns+c and the one after
 * it. Every edit except appendRow rebuilds the whole buffer through store(). ReportList is a
 * QTreeView over that model, styled by showAsReport. It reports clicks as row numbers, and on
 * refill it keeps the recorded sort and the operator's place.
 */
#include "gui/widgets/report_list.h"

#include "core/desk/list_sort.h"
#include "gui/widgets/list_place.h"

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
    // The inactive highlight colours are copied from the active ones, so the selection keeps its
    // colour without focus.
    QPalette colours = view->palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    view->setPalette(colours);
    // Clickable sections let header clicks drive sorting.
    view->header()->setSectionsClickable(true);
}

ReportModel::ReportModel(const QStringList& columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(columns) {}

int ReportModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rowCount;
}

int ReportModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QStringView ReportModel::cell(int row, int column) const {
    // Example: with 3 columns, row 2 column 1 gives at = 7, and the cell is m_texts from
    // m_starts[7] up to m_starts[8].
    const qsizetype at = qsizetype(row) * m_columns.size() + column;
    return QStringView(m_texts).sliced(m_starts[at], m_starts[at + 1] - m_starts[at]);
}

QVariant ReportModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return cell(index.row(), index.column()).toString();
}

QVariant ReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The section check keeps a header request beyond the known columns from indexing past
    // m_columns.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section >= m_columns.size())
        return {};
    return m_columns[section];
}

QStringList ReportModel::row(int row) const {
    QStringList texts;
    for (int column = 0; column < m_columns.size(); ++column)
        texts << cell(row, column).toString();
    return texts;
}

QStringList ReportModel::column(int column) const {
    QStringList texts;
    texts.reserve(m_rowCount);
    for (int row = 0; row < m_rowCount; ++row)
        texts << cell(row, column).toString();
    return texts;
}

// The first pass sums all lengths so the buffer is allocated once. A row shorter than the columns
// stores empty cells, and a longer row's extra texts are dropped. Example: with 2 columns, rows
// [["a","bc"],["d"]] give the texts "abcd" and the offsets [0,1,3,4,4].
void ReportModel::store(const QList<QStringList>& rows) {
    qsizetype length = 0;
    for (const QStringList& texts : rows)
        for (const QString& text : texts)
            length += text.size();
    QString buffer;
    buffer.reserve(length);
    QList<qsizetype> starts;
    starts.reserve(rows.size() * m_columns.size() + 1);
    starts << 0;
    for (const QStringList& texts : rows)
        for (int column = 0; column < m_columns.size(); ++column) {
            if (column < texts.size())
                buffer += texts[column];
            starts << buffer.size();
        }
    m_texts = std::move(buffer);
    // squeeze releases the capacity left over from the reserve.
    m_texts.squeeze();
    m_starts = std::move(starts);
    m_rowCount = int(rows.size());
}

QList<QStringList> ReportModel::allRows() const {
    QList<QStringList> rows;
    rows.reserve(m_rowCount);
    for (int r = 0; r < m_rowCount; ++r)
        rows << row(r);
    return rows;
}

// A reset tells attached views that every earlier index is void.
void ReportModel::setRows(QList<QStringList> rows) {
    beginResetModel();
    store(rows);
    endResetModel();
}

void ReportModel::appendRow(const QStringList& texts) {
    // Appends in place: each column adds its text and one offset. A missing text counts as empty.
    beginInsertRows({}, m_rowCount, m_rowCount);
    for (int column = 0; column < m_columns.size(); ++column) {
        m_texts += texts.value(column);
        m_starts << m_texts.size();
    }
    ++m_rowCount;
    endInsertRows();
}

// Rewrites the whole buffer even for one row, so the cost grows with the total text size. row must
// be a valid row.
void ReportModel::setRow(int row, const QStringList& texts) {
    QList<QStringList> rows = allRows();
    rows[row] = texts;
    store(rows);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void ReportModel::removeRow(int row) {
    beginRemoveRows({}, row, row);
    QList<QStringList> rows = allRows();
    rows.removeAt(row);
    store(rows);
    endRemoveRows();
}

// order[place] is the old row that goes to the new place, and newPlace is its inverse. Example:
// order [2,0,1] gives newPlace [1,2,0]. Persistent indices, such as the selection and the current
// index, are moved to their rows' new places, so the selection follows its entry.
void ReportModel::reorder(const QList<int>& order) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<int> newPlace(order.size());
    QList<QStringList> sorted;
    sorted.reserve(order.size());
    for (int place = 0; place < order.size(); ++place) {
        newPlace[order[place]] = place;
        sorted << row(order[place]);
    }
    store(sorted);
    // Only the rows moved, so each persistent index still carries its old row number, which
    // newPlace maps to the new one.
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
    // Clicks are passed on as row numbers. Selections made in code, as by selectRow or ListPlace,
    // emit no clicked and so no rowClicked.
    connect(this, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { emit rowClicked(index.row()); });
}

void ReportList::setRows(QList<QStringList> rows) {
    m_rows->setRows(std::move(rows));
}

void ReportList::refill(QList<QStringList> rows) {
    // The place is taken before the rows are replaced and written back after the sort, so the
    // selection is matched in the final row order.
    const ListPlace place(this);
    setRows(std::move(rows));
    // A negative sort column means no sort was recorded, and the rows keep the order given.
    if (m_sortColumn >= 0) {
        ListSortSwitch direction;
        if (!m_sortDescending)
            direction.flip();
        m_rows->reorder(sortedOrder(m_rows->column(m_sortColumn), m_sortColumn, direction));
    }
    place.restore(this);
}

void ReportList::sortedBy(int column, bool descending) {
    m_sortColumn = column;
    m_sortDescending = descending;
}

int ReportList::selectedRow() const {
    const QModelIndexList selected = selectionModel()->selectedRows();
    // Gives -1 when nothing is selected. In single selection, the first selected row is the only
    // one.
    return selected.isEmpty() ? -1 : selected.first().row();
}

// ClearAndSelect with Rows selects the whole row and makes it current.
void ReportList::selectRow(int row) {
    selectionModel()->setCurrentIndex(m_rows->index(row, 0), QItemSelectionModel::ClearAndSelect |
                                                                 QItemSelectionModel::Rows);
}

void ReportList::clearChoice() {
    selectionModel()->clear();
}

} // namespace corvanta
