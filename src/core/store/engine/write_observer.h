#pragma once

#include "core/store/engine/row.h"
#include "core/store/engine/table_schema.h"

#include <QList>
#include <QString>

namespace corvanta {

// What the floor above the engine learns of the writes to the tables it
// watches, inside each write's own transaction, so that what it records of a
// change is stored with the change or not at all.
class WriteObserver {
public:
    virtual ~WriteObserver() = default;

    virtual bool watches(const QString& table) const = 0;
    // Whether a removal's rows are to be read first and handed over.
    virtual bool wantsRemovedRows() const = 0;
    virtual void added(const TableSchema& table, const Row& values) = 0;
    // before: the rows as they were; values: what each of them was given.
    virtual void changed(const TableSchema& table, const QList<Row>& before, const Row& values) = 0;
    // before is empty when the rows were not wanted.
    virtual void removed(const TableSchema& table, const QList<Row>& before, int count) = 0;
};

} // namespace corvanta
