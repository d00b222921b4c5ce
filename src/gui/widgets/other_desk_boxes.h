#pragma once

#include "core/records/other_desk_edits.h"

#include <QString>
#include <functional>

class QWidget;

namespace corvanta {

// What a modify window says of the other desks' changes to its record.

// A stored column as the window captions it.
using FieldCaption = std::function<QString(const QString& column)>;

// The window's success text, with the note that other desks' changes were
// kept when they were.
QString savedText(const QString& success, const OtherDeskEdits& edits);

// The refusal of a save that met other desks' changes: the record deleted,
// or fields both changed, each with who changed it, where and when, and its
// two values. For the latter it offers "重新载入" and "取消"; true when the
// operator chose to reload and agreed to drop this window's edits.
bool refuseForOtherDesk(QWidget* window, const OtherDeskEdits& edits,
                        const FieldCaption& captionOf);

// Before a delete, a blacklist move or a cancellation of a row a list showed:
// a row deleted since is told (false); for one changed since, the question is
// asked again naming each change, under the caption the list gives its
// column (the column's own name without one). True: go on.
bool confirmDespiteOtherDesks(QWidget* window, const OtherDeskEdits& changes,
                              const QString& question, const FieldCaption& captionOf = {});
// The same for many rows at once, each named by its words ("业主 7"); a row
// deleted since is named too, and passed over by what follows.
bool confirmDespiteOtherDesks(QWidget* window,
                              const QList<std::pair<QString, OtherDeskEdits>>& changes,
                              const QString& question);

} // namespace corvanta
