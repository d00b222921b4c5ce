#pragma once

#include <QPersistentModelIndex>
#include <QString>

class QAbstractItemView;

namespace corvanta {

// Where the operator left a list: the entry selected, known by the text of
// its first column, and how far the list was scrolled. A list whose rows are
// read again is put back there, so that another desk's change does not move
// the operator's eye or choice.
class ListPlace {
public:
    // Remembers the view's place as it stands now.
    explicit ListPlace(const QAbstractItemView* view);

    // After the view's rows were replaced: the entry with the same first
    // column selected again if it is still listed, and the same scroll.
    // Selecting it this way is no click: nothing the list does on a click runs.
    void restore(QAbstractItemView* view) const;

    bool hadSelection() const { return m_hadSelection; }

private:
    QString m_selectedKey;
    bool m_hadSelection = false;
    int m_vertical = 0;
    int m_horizontal = 0;
};

} // namespace corvanta
