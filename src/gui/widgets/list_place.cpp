/*
 * Takes a snapshot of a view's place when constructed: both scroll bar values, plus the
 * first-column text of the first selected index. It writes that place back onto the view once its
 * rows were replaced. The selection is found again only by identical display text, so an entry
 * whose first column changed is not reselected.
 */
#include "gui/widgets/list_place.h"

#include <QAbstractItemView>
#include <QScrollBar>

namespace corvanta {

ListPlace::ListPlace(const QAbstractItemView* view)
    : m_vertical(view->verticalScrollBar()->value()),
      m_horizontal(view->horizontalScrollBar()->value()) {
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    m_hadSelection = true;
    // siblingAtColumn(0) makes the key the row's first column, whichever cell of the row the
    // selection model lists first.
    m_selectedKey = selected.first().siblingAtColumn(0).data().toString();
}

void ListPlace::restore(QAbstractItemView* view) const {
    if (m_hadSelection) {
        const QAbstractItemModel* model = view->model();
        const QModelIndexList found =
            model->match(model->index(0, 0), Qt::DisplayRole, m_selectedKey, 1, Qt::MatchExactly);
        // match stops at the first hit, so when several rows share the same first-column text, the
        // topmost of them is selected.
        if (!found.isEmpty())
            view->selectionModel()->setCurrentIndex(
                found.first(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // The rows are laid out now, not later, so that the scroll bars reach as
    // far as they did.
    view->doItemsLayout();
    view->verticalScrollBar()->setValue(m_vertical);
    view->horizontalScrollBar()->setValue(m_horizontal);
}

} // namespace corvanta
