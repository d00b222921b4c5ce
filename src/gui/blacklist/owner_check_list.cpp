/*
 * A flat list model of owner entries, each with a tick flag, and the list view that shows it,
 * where a click or the space key toggles an entry's tick instead of selecting it. m_ticked runs
 * parallel to m_entries, and setEntries, append and takeTicked change both together so that a
 * row's tick stays with its entry. Callers read ticks by card number and move ticked entries out
 * whole with takeTicked.
 */
#include "gui/blacklist/owner_check_list.h"

#include <QKeyEvent>
#include <utility>

namespace corvanta {

OwnerCheckModel::OwnerCheckModel(QObject* parent) : QAbstractListModel(parent) {}

int OwnerCheckModel::rowCount(const QModelIndex& parent) const {
    // A valid parent has no children, since the model is a flat list.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant OwnerCheckModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return m_entries[index.row()].caption;
    if (role == Qt::CheckStateRole)
        return int(m_ticked[index.row()] ? Qt::Checked : Qt::Unchecked);
    return {};
}

Qt::ItemFlags OwnerCheckModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // There is no ItemIsUserCheckable, so the view never flips the box itself; ticking happens
    // only through toggle, once per click or space press.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void OwnerCheckModel::setEntries(QList<OwnerCheckEntry> entries) {
    beginResetModel();
    // Every new entry starts unticked.
    m_ticked = QList<bool>(entries.size(), false);
    m_entries = std::move(entries);
    endResetModel();
}

void OwnerCheckModel::append(const QList<OwnerCheckEntry>& entries) {
    // beginInsertRows needs last >= first, so an empty append must not reach it.
    if (entries.isEmpty())
        return;
    const int first = int(m_entries.size());
    // With 3 rows and 2 new entries, the inserted rows are 3 to 4.
    beginInsertRows({}, first, first + int(entries.size()) - 1);
    m_entries << entries;
    m_ticked.resize(m_entries.size(), false);
    endInsertRows();
}

void OwnerCheckModel::toggle(int row) {
    m_ticked[row] = !m_ticked[row];
    emit dataChanged(index(row), index(row), {Qt::CheckStateRole});
}

QStringList OwnerCheckModel::tickedCardNos() const {
    QStringList cardNos;
    for (qsizetype row = 0; row < m_entries.size(); ++row)
        if (m_ticked[row])
            cardNos << m_entries[row].owner.cardNo;
    return cardNos;
}

void OwnerCheckModel::tick(const QStringList& cardNos) {
    // This only ticks and never unticks; card numbers that are not in the list are ignored.
    for (int row = 0; row < int(m_entries.size()); ++row)
        if (!m_ticked[row] && cardNos.contains(m_entries[row].owner.cardNo))
            toggle(row);
}

QList<OwnerCheckEntry> OwnerCheckModel::takeTicked() {
    QList<OwnerCheckEntry> taken;
    // Walking from the end keeps the indices of the rows still to visit valid after each removal,
    // so the result comes out in reverse list order: ticked rows 1 and 4 give row 4, then row 1.
    for (int row = int(m_entries.size()) - 1; row >= 0; --row) {
        if (!m_ticked[row])
            continue;
        beginRemoveRows({}, row, row);
        taken << m_entries.takeAt(row);
        m_ticked.removeAt(row);
        endRemoveRows();
    }
    return taken;
}

OwnerCheckList::OwnerCheckList(const QString& objectName, QWidget* parent)
    : QListView(parent), m_owners(new OwnerCheckModel(this)) {
    setObjectName(objectName);
    setModel(m_owners);
    // With no selection, a row is marked only by its tick.
    setSelectionMode(NoSelection);
    connect(this, &QListView::clicked, this,
            [this](const QModelIndex& index) { m_owners->toggle(index.row()); });
}

void OwnerCheckList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && currentIndex().isValid()) {
        m_owners->toggle(currentIndex().row());
        return;
    }
    // Other keys, arrows among them, move the current row as usual.
    QListView::keyPressEvent(event);
}

QStringList OwnerCheckList::cardNos() const {
    QStringList cardNos;
    for (const OwnerCheckEntry& entry : m_owners->entries())
        cardNos << entry.owner.cardNo;
    return cardNos;
}

} // namespace corvanta
