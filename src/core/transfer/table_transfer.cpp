#include "core/transfer/table_transfer.h"

#include "core/transfer/table_shape.h"

namespace corvanta {

std::optional<TransferTable> transferTableNamed(const QString& word) {
    for (const TransferTable table :
         {TransferTable::Devices, TransferTable::Owners, TransferTable::PropertyCards})
        if (transferTableWord(table) == word)
            return table;
    return std::nullopt;
}

QString transferTableWord(TransferTable table) {
    switch (table) {
    case TransferTable::Devices:
        return QStringLiteral("devices");
    case TransferTable::Owners:
        return QStringLiteral("owners");
    case TransferTable::PropertyCards:
        break;
    }
    return QStringLiteral("property");
}

QStringList transferColumns(TransferTable table) {
    return shapeOf(table).columns;
}

bool ImportOutcome::onlyExistingRows() const {
    if (problems.isEmpty() || cancelled)
        return false;
    for (const ImportProblem& problem : problems)
        if (!problem.onlyKeyExists)
            return false;
    return true;
}

QString ImportOutcome::report() const {
    QStringList lines;
    for (const ImportProblem& problem : problems)
        lines << QStringLiteral("第%1行：%2")
                     .arg(problem.line)
                     .arg(problem.reasons.join(QStringLiteral("；")));
    return lines.join(u'\n');
}

} // namespace corvanta
