#pragma once

#include "core/transfer/file_row.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace corvanta {

// The checks of an imported row's fields that are the file's own: the stored
// forms the windows' editors always give. They run on every field of tens of
// thousands of rows, so they look at the characters themselves rather than
// through patterns or date parsers.

bool isFlags(QStringView text, qsizetype count);
// The stored forms of dates and times: "2099/01/01" and "01:00:00".
bool isStoredDate(const QString& text);
bool isStoredTime(const QString& text);

// Adds a reason when the column holds more than most characters.
void checkLength(QStringList& reasons, const FileRow& file, const QString& column, int most);
// Adds a reason when the column holds neither "0" nor "1".
void checkFlag(QStringList& reasons, const FileRow& file, const QString& column,
               const QString& meaning);

} // namespace corvanta
