#pragma once

#include "gui/widgets/message_box.h"

#include <QStringList>

namespace corvanta::test {

// The boxes shown since the last look, each as its caption, the separator
// and its text.
inline QStringList takeShownBoxes(const QString& separator = QStringLiteral("|")) {
    QStringList boxes;
    for (const MessageBox::Shown& shown : MessageBox::takeShown())
        boxes << shown.caption + separator + shown.text;
    return boxes;
}

// The same, one box per line.
inline QString shownText() {
    return takeShownBoxes().join(u'\n');
}

} // namespace corvanta::test
