/*
 * Tests the fixed stored forms of flag strings, dates and times character by character. It also
 * has two helpers that append a reason to a row's list when a column is too long or is not a 0/1
 * flag.
 */
#include "core/transfer/field_checks.h"

#include "core/records/whole_numbers.h"

#include <QDate>
#include <QTime>
#include <algorithm>

namespace corvanta {

// An empty text passes only when count is 0.
bool isFlags(QStringView text, qsizetype count) {
    return text.size() == count &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'0' || c == u'1'; });
}

bool isStoredDate(const QString& text) {
    const QStringView view(text);
    // Separators and digit counts are checked first so the toInt calls only ever see digits; QDate
    // then refuses impossible days such as 2099/02/30.
    return text.size() == 10 && text[4] == u'/' && text[7] == u'/' &&
           isDigits(view.mid(0, 4), 4, 4) && isDigits(view.mid(5, 2), 2, 2) &&
           isDigits(view.mid(8, 2), 2, 2) &&
           QDate(view.mid(0, 4).toInt(), view.mid(5, 2).toInt(), view.mid(8, 2).toInt()).isValid();
}

bool isStoredTime(const QString& text) {
    const QStringView view(text);
    // QTime::isValid refuses an hour over 23 and a minute or second over 59.
    return text.size() == 8 && text[2] == u':' && text[5] == u':' &&
           isDigits(view.mid(0, 2), 2, 2) && isDigits(view.mid(3, 2), 2, 2) &&
           isDigits(view.mid(6, 2), 2, 2) &&
           QTime::isValid(view.mid(0, 2).toInt(), view.mid(3, 2).toInt(), view.mid(6, 2).toInt());
}

void checkLength(QStringList& reasons, const FileRow& file, const QString& column, int most) {
    // Length is QString::size, in UTF-16 units, so a common Chinese character counts as one.
    if (file.value(column).size() > most)
        reasons << QStringLiteral("%1超过%2个字").arg(column).arg(most);
}

void checkFlag(QStringList& reasons, const FileRow& file, const QString& column,
               const QString& meaning) {
    const QString value = file.value(column);
    if (value != u"0" && value != u"1")
        reasons << QStringLiteral("%1“%2”应为%3").arg(column, value, meaning);
}

} // namespace corvanta
