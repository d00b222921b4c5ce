#pragma once

#include <QStringView>

namespace corvanta {

// True when text is fewest..most of the digits 0-9 and nothing else. It looks
// at the characters themselves rather than through a pattern: the import runs
// it on every number of tens of thousands of rows.
bool isDigits(QStringView text, qsizetype fewest, qsizetype most);

} // namespace corvanta
