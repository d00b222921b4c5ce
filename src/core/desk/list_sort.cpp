#include "core/desk/list_sort.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

namespace corvanta {

namespace {

QCollator listCollator() {
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Case is folded before collating as well: in the C locale the collator
// compares and keys texts by their code points and would otherwise let case
// decide.
int compareAsText(const QString& left, const QString& right) {
    return listCollator().compare(left.toCaseFolded(), right.toCaseFolded());
}

// A text of the list made ready for comparing: its number where the column
// compares numbers and the text is one, otherwise its collation key.
struct SortKey {
    std::optional<qlonglong> number;
    std::optional<QCollatorSortKey> text;
};

int compareKeys(const SortKey& left, const SortKey& right) {
    if (left.number && right.number)
        return *left.number < *right.number ? -1 : (*left.number > *right.number ? 1 : 0);
    if (left.number || right.number)
        return left.number ? -1 : 1;
    return left.text->compare(*right.text);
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

QList<int> sortedOrder(const QStringList& texts, int column, const ListSortSwitch& direction) {
    const QCollator collator = listCollator();
    std::vector<SortKey> keys(texts.size());
    for (qsizetype row = 0; row < texts.size(); ++row) {
        bool isNumber = false;
        const qlonglong value = column == 0 ? texts[row].trimmed().toLongLong(&isNumber) : 0;
        if (isNumber)
            keys[row].number = value;
        else
            keys[row].text = collator.sortKey(texts[row].toCaseFolded());
    }
    QList<int> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    const int sign = direction.descending() ? -1 : 1;
    std::stable_sort(order.begin(), order.end(), [&](int left, int right) {
        return sign * compareKeys(keys[left], keys[right]) < 0;
    });
    return order;
}

} // namespace corvanta
