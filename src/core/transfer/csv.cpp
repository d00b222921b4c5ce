#include "core/transfer/csv.h"

#include <QStringDecoder>
#include <algorithm>

namespace corvanta {

namespace {

bool isLineEnd(QChar c) {
    return c == u'\n' || c == u'\r';
}

// A spreadsheet runs a cell that starts with one of these as a formula.
bool startsLikeFormula(QStringView field) {
    if (field.isEmpty())
        return false;
    const QChar first = field.front();
    return first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' ||
           first == u'\r';
}

// The apostrophe a written cell gets so that a spreadsheet shows it as text.
constexpr QChar kTextMark = u'\'';

// A field that starts like a formula behind any apostrophes of its own gets
// one more: "=1" is written "'=1", and "'=1" itself "''=1", so that reading
// takes exactly one off and every text comes back as it was.
bool wantsTextMark(QStringView field) {
    while (field.startsWith(kTextMark))
        field = field.mid(1);
    return startsLikeFormula(field);
}

QString asWritten(const QString& field) {
    return wantsTextMark(field) ? kTextMark + field : field;
}

QString asRead(const QString& field) {
    return field.startsWith(kTextMark) && wantsTextMark(field) ? field.mid(1) : field;
}

// csvLine's line appended to text, so that a whole file grows in one string.
void appendCsvLine(QString& text, const QStringList& fields) {
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += u',';
        const QString field = asWritten(fields[i]);
        const bool quote =
            std::any_of(field.begin(), field.end(),
                        [](QChar c) { return c == u',' || c == u'"' || isLineEnd(c); }) ||
            (!field.isEmpty() && (field.front().isSpace() || field.back().isSpace()));
        if (!quote) {
            text += field;
            continue;
        }
        text += u'"';
        for (const QChar c : field) {
            if (c == u'"')
                text += u'"';
            text += c;
        }
        text += u'"';
    }
    text += QStringLiteral("\r\n");
}

} // namespace

CsvParse parseCsv(const QString& text) {
    CsvParse result;
    const qsizetype size = text.size();
    qsizetype at = 0;
    int line = 1;
    // Steps over the line end at `at` (CRLF counts once).
    const auto skipLineEnd = [&] {
        if (text[at] == u'\r' && at + 1 < size && text[at + 1] == u'\n')
            ++at;
        ++at;
        ++line;
    };

    while (at < size) {
        CsvRecord record;
        record.line = line;
        for (;;) {
            QString field;
            if (text[at] == u'"') {
                const int opened = line;
                ++at;
                for (;;) {
                    if (at >= size) {
                        result.error = QStringLiteral("引号没有结束");
                        result.errorLine = opened;
                        return result;
                    }
                    const QChar c = text[at];
                    if (c == u'"') {
                        if (at + 1 < size && text[at + 1] == u'"') {
                            field += u'"';
                            at += 2;
                            continue;
                        }
                        ++at;
                        break;
                    }
                    // A line break inside quotes is part of the value, kept
                    // exactly as written.
                    if (c == u'\n' || (c == u'\r' && !(at + 1 < size && text[at + 1] == u'\n')))
                        ++line;
                    field += c;
                    ++at;
                }
                if (at < size && text[at] != u',' && !isLineEnd(text[at])) {
                    result.error = QStringLiteral("引号后面只能是逗号或换行");
                    result.errorLine = line;
                    return result;
                }
            } else {
                const qsizetype start = at;
                while (at < size && text[at] != u',' && !isLineEnd(text[at]))
                    ++at;
                field = text.mid(start, at - start);
            }
            // Every value is text: an empty field is empty text, never "no value".
            record.fields << (field.isNull() ? QStringLiteral("") : asRead(field));
            if (at < size && text[at] == u',') {
                ++at;
                if (at >= size || isLineEnd(text[at])) {
                    record.fields << QStringLiteral("");
                    break;
                }
                continue;
            }
            break;
        }
        if (at < size)
            skipLineEnd();
        result.records << record;
    }
    return result;
}

QString csvLine(const QStringList& fields) {
    QString text;
    appendCsvLine(text, fields);
    return text;
}

QByteArray csvFile(const QStringList& header, const QList<QStringList>& rows) {
    QString text;
    appendCsvLine(text, header);
    for (const QStringList& row : rows)
        appendCsvLine(text, row);
    return utf8ByteOrderMark() + text.toUtf8();
}

DecodedText decodeUtf8(const QByteArray& bytes) {
    QByteArray body = bytes;
    if (body.startsWith(utf8ByteOrderMark()))
        body.remove(0, utf8ByteOrderMark().size());
    // Stateless: a character cut off at the end is an error too.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    DecodedText decoded;
    decoded.text = decoder.decode(body);
    if (!decoder.hasError())
        return decoded;
    // Find the line of the first bad byte; a line break is one byte in UTF-8,
    // so cutting at it never splits a character.
    decoded.text.clear();
    int line = 1;
    qsizetype start = 0;
    for (qsizetype at = 0; at <= body.size(); ++at) {
        const bool end = at == body.size() || body[at] == '\n' ||
                         (body[at] == '\r' && (at + 1 == body.size() || body[at + 1] != '\n'));
        if (!end)
            continue;
        QStringDecoder lineDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The decoder works when its result becomes text.
        const QString lineText = lineDecoder.decode(body.mid(start, at - start));
        if (lineDecoder.hasError())
            break;
        start = at + 1;
        ++line;
    }
    decoded.badLine = line;
    return decoded;
}

} // namespace corvanta
