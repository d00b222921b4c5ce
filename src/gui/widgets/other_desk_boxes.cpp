/*
 * Builds the texts a modify window or list shows when its record met other desks' changes, and
 * shows them through MessageBox. The helpers write each conflicting field with who changed it, on
 * which desk, when, and both values. The public functions tell the caller whether to go on:
 * refuseForOtherDesk decides whether to reload, confirmDespiteOtherDesks whether to proceed.
 */
#include "gui/widgets/other_desk_boxes.h"

#include "gui/widgets/message_box.h"

#include <QStringList>

namespace corvanta {

namespace {

// An empty value gets a visible placeholder, so an emptied field does not read as blank.
QString shown(const QString& value) {
    return value.isEmpty() ? QStringLiteral("（空）") : value;
}

QString whoChanged(const ConflictingChange& change, const QString& caption) {
    // With no time recorded, the anonymous wording is used. Otherwise the operator and desk fall
    // back to the placeholder when empty.
    return change.time.isEmpty()
               ? QStringLiteral("「%1」已被其他工作站修改").arg(caption)
               : QStringLiteral("「%1」已由 %2 在工作站 %3 于 %4 修改")
                     .arg(caption, shown(change.operatorName), shown(change.desk), change.time);
}

// Without captionOf, the raw column name is shown. Each line reads as who changed the field, then
// this window's value → the other desk's value.
QStringList changeLines(const OtherDeskEdits& changes, const FieldCaption& captionOf = {}) {
    QStringList lines;
    for (const ConflictingChange& change : changes.conflicts)
        lines << whoChanged(change,
                            captionOf ? captionOf(change.field.field) : change.field.field) +
                     QStringLiteral("：%1 → %2")
                         .arg(shown(change.field.mine), shown(change.field.theirs));
    return lines;
}

// Calls captionOf unconditionally, so refuseForOtherDesk needs a callable captionOf.
QString conflictLines(const ConflictingChange& change, const FieldCaption& captionOf) {
    return whoChanged(change, captionOf(change.field.field)) +
           QStringLiteral("\n    本窗口的值：%1\n    已保存的值：%2")
               .arg(shown(change.field.mine), shown(change.field.theirs));
}

} // namespace

QString savedText(const QString& success, const OtherDeskEdits& edits) {
    return edits.merged ? success + u'\n' + QStringLiteral("已合并其他工作站的修改") : success;
}

bool refuseForOtherDesk(QWidget* window, const OtherDeskEdits& edits,
                        const FieldCaption& captionOf) {
    // A deleted record ends the exchange with a warning alone. Nothing is offered to reload.
    if (edits.deleted) {
        MessageBox::warning(window, QStringLiteral("该记录已被其他工作站删除"));
        return false;
    }
    QStringList lines{QStringLiteral("其他工作站在本窗口打开之后修改了同一项，未保存：")};
    for (const ConflictingChange& change : edits.conflicts)
        lines << conflictLines(change, captionOf);
    lines << QStringLiteral("“重新载入”显示已保存的内容，放弃本窗口的修改；"
                            "“取消”保留本窗口，可再作修改。");
    // The operator must pass two boxes: choosing to reload, then confirming that the edits are
    // dropped. Cancel at either step gives false.
    if (!MessageBox::choose(window, lines.join(u'\n'), QStringLiteral("重新载入"),
                            QStringLiteral("取消")))
        return false;
    return MessageBox::confirm(window, QStringLiteral("提示"),
                               QStringLiteral("确认要放弃本窗口的修改，重新载入已保存的内容吗?"));
}

bool confirmDespiteOtherDesks(QWidget* window, const OtherDeskEdits& changes,
                              const QString& question, const FieldCaption& captionOf) {
    if (changes.deleted) {
        MessageBox::warning(window, QStringLiteral("该记录已被其他工作站删除"));
        return false;
    }
    // With no conflicts, no box is shown and the caller goes on.
    if (changes.conflicts.isEmpty())
        return true;
    QStringList lines{QStringLiteral("该记录在显示之后已被其他工作站修改：")};
    lines << changeLines(changes, captionOf) << question;
    return MessageBox::confirm(window, QStringLiteral("提示"), lines.join(u'\n'));
}

bool confirmDespiteOtherDesks(QWidget* window,
                              const QList<std::pair<QString, OtherDeskEdits>>& changes,
                              const QString& question) {
    if (changes.isEmpty())
        return true;
    QStringList lines{QStringLiteral("以下记录在显示之后已被其他工作站修改：")};
    // Example: ("业主 7", deleted) adds one line for that row, followed by the question. Any
    // non-empty list asks, even when none of its entries holds a deletion or a conflict.
    for (const auto& [words, edits] : changes) {
        if (edits.deleted)
            lines << words + QStringLiteral("：该记录已被其他工作站删除");
        for (const QString& line : changeLines(edits))
            lines << words + QStringLiteral("：") + line;
    }
    lines << question;
    return MessageBox::confirm(window, QStringLiteral("提示"), lines.join(u'\n'));
}

} // namespace corvanta
