#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace corvanta {

// One record of a CSV text and the line it starts on (the first line is 1); a
// quoted line break makes a record span several lines.
struct CsvRecord {
    int line = 0;
    QStringList fields;
};

struct CsvParse {
    QList<CsvRecord> records;
    // Empty when the whole text was read; else why it stopped, at errorLine.
    QString error;
    int errorLine = 0;
};

// Fields are separated by commas; a field in double quotes may hold commas,
// line breaks and doubled quotes. Records end at CRLF, LF or CR. An empty line
// is a record of one empty field; a last line without its line end counts.
// The one apostrophe the writer puts before a field that starts like a
// formula is taken off again, so what was written reads back the same.
CsvParse parseCsv(const QString& text);

// The record as one line of the file, CRLF included. A field that starts with
// "=", "+", "-", "@", a tab or a carriage return gets one leading apostrophe,
// so a spreadsheet shows it as text instead of running it as a formula. A
// field is quoted only when it must be: it holds a comma, a quote, a line
// break, or starts or ends with a blank that a spreadsheet would drop.
QString csvLine(const QStringList& fields);

// A whole table as a file: the header line, then one line per row, in UTF-8
// with the byte-order mark spreadsheet programs need for the Chinese text.
// Every table and log the desk writes out goes through here.
QByteArray csvFile(const QStringList& header, const QList<QStringList>& rows);

// UTF-8 bytes as text, without the byte-order mark when there is one. Refuses
// bytes that are not UTF-8 rather than guess: badLine is then the line of the
// first such byte.
struct DecodedText {
    QString text;
    int badLine = 0;
};
DecodedText decodeUtf8(const QByteArray& bytes);

// The byte-order mark spreadsheet programs look for to read Chinese text.
inline QByteArray utf8ByteOrderMark() {
    return QByteArrayLiteral("\xEF\xBB\xBF");
}

} // namespace corvanta
