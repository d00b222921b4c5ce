/*
 * Tests the transfer layer's text handling: decoding UTF-8 bytes with the line of the first bad
 * byte, parsing CSV text into records tagged with their starting line, writing fields as CSV
 * lines, and converting floor lists to and from 80-character flag strings. Most slots are
 * data-driven, pairing each input with its expected result. readsTheForms feeds decodeUtf8's text
 * into parseCsv. writtenLinesReadBack checks that csvLine output parses back to the same fields.
 * The formula tests fix the one apostrophe the writer adds and the reader takes off. The floor
 * tests run the conversion both ways.
 */
#include "core/base/floor_list.h"
#include "core/transfer/csv.h"

#include <QTest>

using namespace corvanta;

using Records = QList<QStringList>;
// Registers the list of records as a metatype so a QTest data column can hold it.
Q_DECLARE_METATYPE(Records)

namespace {

// Keeps only the fields, so comparing with expected Records ignores line numbers.
Records fieldsOf(const CsvParse& parsed) {
    Records records;
    for (const CsvRecord& record : parsed.records)
        records << record.fields;
    return records;
}

// Collects the line on which each record starts, so line counting is checked apart from the
// fields.
QList<int> linesOf(const CsvParse& parsed) {
    QList<int> lines;
    for (const CsvRecord& record : parsed.records)
        lines << record.line;
    return lines;
}

} // namespace

class TestCsv : public QObject {
    Q_OBJECT

private slots:
    // Every form a spreadsheet program or a hand may write, as bytes on disk.
    void readsTheForms_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Records>("records");
        QTest::addColumn<QList<int>>("lines");
        // Lines count from 1, and each record is tagged with the line where it begins.
        QTest::newRow("LF") << QByteArray("a,b\n1,2\n") << Records{{"a", "b"}, {"1", "2"}}
                            << QList<int>{1, 2};
        QTest::newRow("CRLF") << QByteArray("a,b\r\n1,2\r\n") << Records{{"a", "b"}, {"1", "2"}}
                              << QList<int>{1, 2};
        // A lone CR also ends a line.
        QTest::newRow("CR alone") << QByteArray("a,b\r1,2\r") << Records{{"a", "b"}, {"1", "2"}}
                                  << QList<int>{1, 2};
        QTest::newRow("no line end at the end")
            << QByteArray("a,b\r\n1,2") << Records{{"a", "b"}, {"1", "2"}} << QList<int>{1, 2};
        // The byte-order mark is dropped and does not become part of the first field.
        QTest::newRow("byte-order mark")
            << QByteArray("\xEF\xBB\xBF卡号,姓名\r\n7,张三\r\n")
            << Records{{"卡号", "姓名"}, {"7", "张三"}} << QList<int>{1, 2};
        QTest::newRow("quoted comma")
            << QByteArray("\"a,b\",c\n") << Records{{"a,b", "c"}} << QList<int>{1};
        QTest::newRow("doubled quotes") << QByteArray("\"say \"\"hi\"\"\",\"\"\"\"\n")
                                        << Records{{"say \"hi\"", "\""}} << QList<int>{1};
        QTest::newRow("LF inside quotes")
            << QByteArray("\"one\ntwo\",x\nnext,y\n") << Records{{"one\ntwo", "x"}, {"next", "y"}}
            << QList<int>{1, 3};
        // A CRLF inside quotes stays in the field as written and is not turned into a lone LF.
        QTest::newRow("CRLF inside quotes kept as written")
            << QByteArray("\"one\r\ntwo\",x\r\nnext,y\r\n")
            << Records{{"one\r\ntwo", "x"}, {"next", "y"}} << QList<int>{1, 3};
        QTest::newRow("empty fields") << QByteArray(",,\n\"\",x,\n")
                                      << Records{{"", "", ""}, {"", "x", ""}} << QList<int>{1, 2};
        // An empty line is not skipped; it gives a record holding one empty field.
        QTest::newRow("empty line is one empty field")
            << QByteArray("a\n\nb\n") << Records{{"a"}, {""}, {"b"}} << QList<int>{1, 2, 3};
        // Blanks around fields are not trimmed.
        QTest::newRow("blanks kept")
            << QByteArray(" a , b \n") << Records{{" a ", " b "}} << QList<int>{1};
        // An apostrophe is not a quote character, and a leading one before a non-formula stays.
        QTest::newRow("apostrophe")
            << QByteArray("O'Brien,'x'\n") << Records{{"O'Brien", "'x'"}} << QList<int>{1};
        // Empty input gives no records and no error.
        QTest::newRow("nothing") << QByteArray() << Records{} << QList<int>{};
    }
    void readsTheForms() {
        QFETCH(QByteArray, bytes);
        QFETCH(Records, records);
        QFETCH(QList<int>, lines);
        const DecodedText text = decodeUtf8(bytes);
        // A badLine of 0 means every byte decoded as UTF-8.
        QCOMPARE(text.badLine, 0);
        const CsvParse parsed = parseCsv(text.text);
        QCOMPARE(parsed.error, QString());
        QCOMPARE(fieldsOf(parsed), records);
        QCOMPARE(linesOf(parsed), lines);
        // Empty fields must come back as empty strings, never null ones.
        for (const QStringList& record : records)
            for (const QString& field : record)
                QVERIFY(!field.isNull());
    }

    void refusesBrokenQuotes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::newRow("never closed") << "a,b\n\"open,\nstill open\n" << 2;
        QTest::newRow("text after the closing quote") << "a\n\"x\"y,z\n" << 2;
    }
    void refusesBrokenQuotes() {
        QFETCH(QString, text);
        QFETCH(int, line);
        const CsvParse parsed = parseCsv(text);
        QVERIFY(!parsed.error.isEmpty());
        QCOMPARE(parsed.errorLine, line);
    }

    void writtenLinesReadBack_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("plain") << QStringList{"1", "A栋", ""};
        QTest::newRow("comma") << QStringList{"a,b", "c"};
        QTest::newRow("quotes") << QStringList{"\"", "say \"hi\""};
        QTest::newRow("line breaks") << QStringList{"one\ntwo", "three\r\nfour", "cr\ronly"};
        QTest::newRow("blanks at the edges") << QStringList{" lead", "trail ", " "};
        QTest::newRow("apostrophes and Chinese") << QStringList{"O'Brien", "张'三", "备注，全角"};
        QTest::newRow("one empty field") << QStringList{""};
        QTest::newRow("formulas") << QStringList{"=HYPERLINK(\"http://x\",\"点\")",
                                                 "@SUM(A1)",
                                                 "+1楼",
                                                 "-1",
                                                 "\t制表",
                                                 "\r回车",
                                                 "=a,b"};
        // The writer adds one apostrophe only where needed and the reader takes off only that one,
        // so fields that already start with apostrophes come back unchanged.
        QTest::newRow("apostrophes before formulas")
            << QStringList{"'=1+1", "''-2", "'", "'@", "'abc", "1-5,8"};
    }
    void writtenLinesReadBack() {
        QFETCH(QStringList, fields);
        const QString line = csvLine(fields);
        QVERIFY(line.endsWith(QStringLiteral("\r\n")));
        // Parsing the line twice over checks that its CRLF ending separates two records cleanly.
        const CsvParse parsed = parseCsv(line + line);
        QCOMPARE(parsed.error, QString());
        QCOMPARE(fieldsOf(parsed), (Records{fields, fields}));
    }

    // A spreadsheet runs a cell that starts like a formula; one apostrophe
    // before it makes it text, and only such a cell gets one.
    void formulaCellsAreWrittenAsText_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("written");
        // The apostrophe comes first, then the cell is quoted because of its inner quotes, which
        // are doubled.
        QTest::newRow("equals") << "=HYPERLINK(\"x\")"
                                << "\"'=HYPERLINK(\"\"x\"\")\"";
        QTest::newRow("at") << "@SUM(A1)"
                            << "'@SUM(A1)";
        QTest::newRow("plus") << "+1楼"
                              << "'+1楼";
        QTest::newRow("minus") << "-1"
                               << "'-1";
        QTest::newRow("tab") << "\t1"
                             << "'\t1";
        // A leading CR is a line break, so besides the apostrophe the cell needs quotes.
        QTest::newRow("carriage return") << "\r1"
                                         << "\"'\r1\"";
        // An apostrophe before a formula gets a second one, because the reader would take one off.
        QTest::newRow("an apostrophe and a formula") << "'=1"
                                                     << "''=1";
        // Starts with a digit, so it gets no apostrophe and is quoted only for its comma.
        QTest::newRow("floors") << "1-5,8"
                                << "\"1-5,8\"";
        QTest::newRow("date") << "2099/01/01"
                              << "2099/01/01";
        QTest::newRow("time") << "01:00:00"
                              << "01:00:00";
        // An apostrophe before a plain word is left alone, since the reader keeps it.
        QTest::newRow("apostrophe alone") << "'abc"
                                          << "'abc";
        // A minus counts only at the start of the cell.
        QTest::newRow("minus inside") << "1-101"
                                      << "1-101";
    }
    void formulaCellsAreWrittenAsText() {
        QFETCH(QString, field);
        QFETCH(QString, written);
        QCOMPARE(csvLine({field}), written + QStringLiteral("\r\n"));
    }

    // What a file holds is read as it stands, but for the one apostrophe a
    // formula-like cell was written with.
    void onlyTheWrittenApostropheIsTakenOff_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("field");
        // The reader strips a leading apostrophe only when what follows starts like a formula.
        QTest::newRow("formula as text") << QByteArray("'=1") << "=1";
        // The apostrophe comes off after the quotes are removed, so the comma inside stays.
        QTest::newRow("quoted") << QByteArray("\"'-1,2\"") << "-1,2";
        // Of two apostrophes only one comes off.
        QTest::newRow("two apostrophes") << QByteArray("''+1") << "'+1";
        QTest::newRow("apostrophe before a word") << QByteArray("'abc") << "'abc";
        QTest::newRow("formula without apostrophe") << QByteArray("=1") << "=1";
    }
    void onlyTheWrittenApostropheIsTakenOff() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, field);
        const CsvParse parsed = parseCsv(QString::fromUtf8(bytes));
        QCOMPARE(fieldsOf(parsed), Records{{field}});
    }

    void notUtf8IsToldWithItsLine_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        QTest::newRow("GBK on line 2") << QByteArray("a,b\r\n\xD5\xC5\xC8\xFD,1\r\n") << 2;
        QTest::newRow("Latin-1 on line 3 after a CR") << QByteArray("a\rb\r\xE9t\xE9\r") << 3;
        QTest::newRow("cut character at the end") << QByteArray("a\n\xE5\xBC") << 2;
    }
    void notUtf8IsToldWithItsLine() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        QCOMPARE(decodeUtf8(bytes).badLine, line);
    }

    void floorLists_data() {
        QTest::addColumn<QList<int>>("floors");
        QTest::addColumn<QString>("list");
        QTest::newRow("none") << QList<int>{} << "";
        QTest::newRow("one") << QList<int>{8} << "8";
        QTest::newRow("runs and singles") << QList<int>{1, 2, 3, 4, 5, 8, 80} << "1-5,8,80";
        QTest::newRow("two in a row") << QList<int>{79, 80} << "79-80";
        QList<int> all;
        for (int floor = 1; floor <= 80; ++floor)
            all << floor;
        QTest::newRow("all") << all << "1-80";
    }
    void floorLists() {
        QFETCH(QList<int>, floors);
        QFETCH(QString, list);
        // The flags have 80 characters, and floor n is at index n - 1.
        QString flags(80, u'0');
        for (const int floor : floors)
            flags[floor - 1] = u'1';
        // Consecutive floors collapse into a range even when there are only two, as in 79, 80
        // giving "79-80".
        QCOMPARE(floorListFromFlags(flags), list);
        // The parsed flags are an optional that is set only on success.
        QCOMPARE(flagsFromFloorList(list).flags, std::optional<QString>(flags));
    }

    void floorListsAsTyped_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("flags"); // "" when refused
        // Blanks and a full-width comma are accepted: " 1 - 2 ，4" gives floors 1, 2 and 4, so the
        // flags begin "1101".
        QTest::newRow("blanks and a full-width comma")
            << " 1 - 2 ，4" << QStringLiteral("1101") + QString(76, u'0');
        // Overlapping parts merge into one set of floors.
        QTest::newRow("overlapping parts") << "1-3,2" << QStringLiteral("111") + QString(77, u'0');
        // Refused: floors outside 1 to 80, a reversed range, a non-numeric word, and an empty part
        // between commas.
        QTest::newRow("floor 81") << "1-81"
                                  << "";
        QTest::newRow("floor 0") << "0"
                                 << "";
        QTest::newRow("backwards") << "5-1"
                                   << "";
        QTest::newRow("a word") << "一楼"
                                << "";
        QTest::newRow("empty part") << "1,,2"
                                    << "";
    }
    void floorListsAsTyped() {
        QFETCH(QString, list);
        QFETCH(QString, flags);
        const FloorListParse parsed = flagsFromFloorList(list);
        // An empty expected string marks a refusal, which must leave no flags and give an error
        // message.
        if (flags.isEmpty()) {
            QVERIFY(!parsed.flags);
            QVERIFY(!parsed.error.isEmpty());
        } else {
            QCOMPARE(parsed.flags, std::optional<QString>(flags));
        }
    }
};

QTEST_GUILESS_MAIN(TestCsv)
#include "test_csv.moc"
