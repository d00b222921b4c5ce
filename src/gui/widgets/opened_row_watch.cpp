/*
 * Ties a modify dialog to the change feed of the other desks. The constructor adds a hidden notice
 * label to the dialog. opening() stores the key and the latest restore id before the record is
 * read. follow() turns each batch of changes into a notice. unlessRestored() checks the restore id
 * again, inside the save's transaction. The watch is the dialog's child, so it lives exactly as
 * long as the dialog.
 */
#include "gui/widgets/opened_row_watch.h"

#include "core/store/tables/card_store.h"
#include "core/store/tables/change_log_table.h"
#include "gui/widgets/message_box.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>

namespace corvanta {

OpenedRowWatch::OpenedRowWatch(CardStore& db, QString table,
                               std::function<bool(const QString&)> isStored, QDialog* window)
    : QObject(window), m_db(db), m_table(std::move(table)), m_isStored(std::move(isStored)),
      m_window(window) {
    m_notice = new QLabel(window);
    m_notice->setObjectName(QStringLiteral("otherDeskNotice"));
    m_notice->setWordWrap(true);
    m_notice->setStyleSheet(QStringLiteral("QLabel { color: #8a3b00; background: #fff3d6; "
                                           "border: 1px solid #e0b25c; padding: 4px; }"));
    m_notice->hide();
    // The label goes just before the layout's last item. If the layout is not a QBoxLayout, the
    // label is not inserted into any layout.
    if (auto* layout = qobject_cast<QBoxLayout*>(window->layout()))
        layout->insertWidget(layout->count() - 1, m_notice);
}

void OpenedRowWatch::opening(const QString& key) {
    // The key is cleared first and set only after lastRestoreId succeeds, so if that call throws,
    // follow ignores every change until the next opening.
    m_key.clear();
    m_restored = false;
    m_notice->hide();
    m_restoreSeen = lastRestoreId(m_db);
    m_key = key;
}

// A restore outweighs whatever else is told: the window can no longer save.
void OpenedRowWatch::follow(const StoreChanges& changes) {
    // m_restored sticks until the next opening, so no later notice replaces the one about a
    // restore.
    if (!m_window->isVisible() || m_key.isEmpty() || m_restored)
        return;
    if (changes.restore) {
        m_restored = true;
        tell(QStringLiteral("数据库已由 %1/%2 于 %3 恢复，本窗口显示的是恢复前的内容，不能保存。")
                 .arg(changes.restore->desk, changes.restore->operatorName, changes.restore->time));
        return;
    }
    // value() yields an empty set for a table absent from the batch, so named is then false.
    const bool named = changes.records.value(m_table).contains(m_key);
    // An import names no record: only a look tells whether this one is gone.
    if (!named && !changes.touches(m_table))
        return;
    try {
        // Deletion is checked first. A record that is still stored but was not named gets no
        // notice.
        if (!m_isStored(m_key))
            tell(QStringLiteral("该记录已被其他工作站删除"));
        else if (named)
            tell(QStringLiteral("其他工作站已修改此记录，保存时会保留其修改；"
                                "同一项两边都改过时不能保存。"));
    } catch (const StoreError&) {
        // The next command tells the database's trouble, once.
    }
}

bool OpenedRowWatch::unlessRestored(const std::function<void()>& save,
                                    const std::function<void()>& reload) {
    bool restored = false;
    // The check and the write share one transaction, so no restore can come between the look and
    // the save.
    m_db.transaction([&] {
        restored = lastRestoreId(m_db) != m_restoreSeen;
        if (!restored)
            save();
    });
    if (!restored)
        return true;
    // The first button reloads the record. Any other answer rejects the dialog, which closes it.
    if (MessageBox::choose(m_window,
                           QStringLiteral("数据库在本窗口打开之后已被恢复，本窗口显示的是恢复前的"
                                          "内容，未保存。\n“重新载入”显示恢复后的记录，放弃本窗口"
                                          "的修改；“关闭”关闭本窗口。"),
                           QStringLiteral("重新载入"), QStringLiteral("关闭")))
        reload();
    else
        m_window->reject();
    return false;
}

void OpenedRowWatch::tell(const QString& text) {
    m_notice->setText(text);
    m_notice->show();
}

} // namespace corvanta
