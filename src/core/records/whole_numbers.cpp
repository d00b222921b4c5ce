/*
 * Checks the length first, so text that is too short or too long is never scanned.
 */
#include "core/records/whole_numbers.h"

#include <algorithm>

namespace corvanta {

bool isDigits(QStringView text, qsizetype fewest, qsizetype most) {
    if (text.size() < fewest || text.size() > most)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace corvanta
