#include "core/desk/list_sort.h"

#include <QCollator>
#include <QLocale>

namespace corvanta {

namespace {

int compareAsText(const QString& left, const QString& right) {
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator.compare(left, right);
}

int compareAsNumbers(const QString& left, const QString& right) {
    bool leftIsNumber = false;
    bool rightIsNumber = false;
    const qlonglong leftValue = left.trimmed().toLongLong(&leftIsNumber);
    const qlonglong rightValue = right.trimmed().toLongLong(&rightIsNumber);
    if (leftIsNumber && rightIsNumber)
        return leftValue < rightValue ? -1 : (leftValue > rightValue ? 1 : 0);
    if (leftIsNumber != rightIsNumber)
        return leftIsNumber ? -1 : 1;
    return compareAsText(left, right);
}

} // namespace

int compareListTexts(const QString& left, const QString& right, int column) {
    return column == 0 ? compareAsNumbers(left, right) : compareAsText(left, right);
}

int compareInDirection(const QString& left, const QString& right, int column,
                       const ListSortSwitch& direction) {
    const int ascending = compareListTexts(left, right, column);
    return direction.descending() ? -ascending : ascending;
}

} // namespace corvanta
