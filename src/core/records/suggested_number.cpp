#include "core/records/suggested_number.h"

#include <QSet>

namespace corvanta {

QString suggestNumber(int rows, int limit, const std::function<QStringList()>& takenNumbers) {
    if (rows == 0)
        return QStringLiteral("1");
    if (rows >= limit)
        return QStringLiteral("0");

    const QStringList numbers = takenNumbers();
    const QSet<QString> taken(numbers.begin(), numbers.end());
    // N rows cannot hold all of 1..N+1, so the loop always finds one.
    for (int candidate = rows + 1; candidate > 1; --candidate)
        if (!taken.contains(QString::number(candidate)))
            return QString::number(candidate);
    return QStringLiteral("1");
}

} // namespace corvanta
