#pragma once

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QList>
#include <QStringList>
#include <QTest>

namespace corvanta {

// Reads and drives a report list through its model and selection, the way
// it shows them, whatever kind of view holds the rows.
inline int rowCount(const QAbstractItemView* view) {
    return view->model()->rowCount();
}

inline QString cellText(const QAbstractItemView* view, int row, int column) {
    return view->model()->index(row, column).data().toString();
}

inline QStringList columnTexts(const QAbstractItemView* view, int column) {
    QStringList texts;
    for (int row = 0; row < rowCount(view); ++row)
        texts << cellText(view, row, column);
    return texts;
}

inline QList<int> selectedRows(const QAbstractItemView* view) {
    QList<int> rows;
    for (const QModelIndex& index : view->selectionModel()->selectedRows())
        rows << index.row();
    return rows;
}

// Selects the row as the keyboard would, without a click.
inline void selectRow(QAbstractItemView* view, int row) {
    view->selectionModel()->setCurrentIndex(view->model()->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect |
                                                QItemSelectionModel::Rows);
}

inline void clickRow(QAbstractItemView* view, int row) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(row, 0)).center());
}

} // namespace corvanta
