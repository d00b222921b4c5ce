#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace corvanta {

// The one sort direction shared by the owner list and the property-card list:
// each header click sorts with it and then flips it, so the first sort of
// either list is descending and a click on one list turns the next sort of
// the other.
class ListSortSwitch {
public:
    bool descending() const { return m_descending; }
    void flip() { m_descending = !m_descending; }

private:
    bool m_descending = true;
};

// Ascending comparison of two texts of a list column (<0, 0, >0). Column 0
// holds card numbers and compares as whole numbers; a text that is not one
// sorts after every number, and such texts compare as text among themselves.
// Other columns compare as text, ignoring case, in the user's locale order.
int compareListTexts(const QString& left, const QString& right, int column);

// compareListTexts in the switch's direction.
int compareInDirection(const QString& left, const QString& right, int column,
                       const ListSortSwitch& direction);

// The order of a column's texts sorted by compareInDirection, stable: equal
// texts keep their places. Element i is the index of the text that goes i-th.
// Each text is turned into its sort key once, so tens of thousands of rows
// sort without a collation per comparison.
QList<int> sortedOrder(const QStringList& texts, int column, const ListSortSwitch& direction);

} // namespace corvanta
