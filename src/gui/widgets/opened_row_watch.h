#pragma once

#include "core/store/tables/store_changes.h"

#include <QObject>
#include <QString>
#include <functional>

class QDialog;
class QLabel;

namespace corvanta {

class CardStore;

// What a modify window learns of the other desks while it is open on one
// record. A line in the window (objectName `otherDeskNotice`) says so as soon
// as another desk changes or deletes the record, or restores the database, so
// that the operator knows before saving; the operator's edits stay as they
// are. A save after a restore, by any desk, is refused: the row as the window
// opened it is no longer what the database holds, so nothing can be merged
// with it.
class OpenedRowWatch : public QObject {
    Q_OBJECT

public:
    // isStored tells whether the table holds the record of a key now. The
    // line goes above the window's last row, its buttons.
    OpenedRowWatch(CardStore& db, QString table, std::function<bool(const QString&)> isStored,
                   QDialog* window);

    // Before the window reads its record, so that a restore between the two
    // counts. Throws StoreError.
    void opening(const QString& key);
    // For ChangeWatch::changed. Nothing while the window is closed.
    void follow(const StoreChanges& changes);
    // Runs save in one transaction with the look for a restore since the
    // opening. After one nothing is saved and the box offers "重新载入"
    // (reload, dropping the edits) or "关闭" (the window closes); false then.
    bool unlessRestored(const std::function<void()>& save, const std::function<void()>& reload);

private:
    void tell(const QString& text);

    CardStore& m_db;
    QString m_table;
    std::function<bool(const QString&)> m_isStored;
    QDialog* m_window;
    QLabel* m_notice;
    QString m_key;
    qint64 m_restoreSeen = 0;
    bool m_restored = false;
};

} // namespace corvanta
