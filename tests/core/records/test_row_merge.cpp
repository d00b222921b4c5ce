/*
 * Tests mergeRows, which merges a save from four versions of a row: as opened, as shown in the
 * form, as now stored, and as edited. A field counts as changed here when the edit differs from
 * what was shown, and as changed there when the stored value differs from what was opened. The
 * table-driven test works on one field and checks the merged row, the fields taken from the store
 * ("theirs") and the conflicts. The last test checks that fields the edit does not carry are left
 * out of the merge.
 */
#include "core/records/row_merge.h"

#include <QTest>

using namespace corvanta;

// The three-way merge of a save, one field at a time.
class TestRowMerge : public QObject {
    Q_OBJECT

private slots:
    void oneField_data() {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QString>("merged"); // empty when refused
        // True when the merged value was taken from the store because only the stored value
        // changed.
        QTest::addColumn<bool>("theirs");
        // True when both sides changed the field to different values, which leaves no merged row
        // at all.
        QTest::addColumn<bool>("conflict");
        QTest::newRow("no one changed it") << "1"
                                           << "1"
                                           << "1"
                                           << "1"
                                           << "1" << false << false;
        QTest::newRow("changed here only") << "1"
                                           << "1"
                                           << "1"
                                           << "2"
                                           << "2" << false << false;
        // Only the store moved (opened 1, stored 3), so its 3 wins and the field is listed as
        // theirs.
        QTest::newRow("changed there only") << "1"
                                            << "1"
                                            << "3"
                                            << "1"
                                            << "3" << true << false;
        // Both sides reached the same value, so neither is a conflict and the field is not
        // reported as theirs.
        QTest::newRow("changed alike") << "1"
                                       << "1"
                                       << "2"
                                       << "2"
                                       << "2" << false << false;
        QTest::newRow("changed apart") << "1"
                                       << "1"
                                       << "3"
                                       << "2"
                                       << "" << false << true;
        // Clearing a field in the store counts as a change there, so it conflicts with an edit
        // here just as a different value would.
        QTest::newRow("cleared there, changed here") << "1"
                                                     << "1"
                                                     << ""
                                                     << "2"
                                                     << "" << false << true;
        // The form showed "0" for a stored "30"; an edit left at "0" is no change here, and the
        // shown form is what gets written.
        QTest::newRow("written in the save's form, no one changed it") << "30"
                                                                       << "0"
                                                                       << "30"
                                                                       << "0"
                                                                       << "0" << false << false;
        QTest::newRow("written in the save's form, changed there") << "30"
                                                                   << "0"
                                                                   << "31"
                                                                   << "0"
                                                                   << "31" << true << false;
        // The edit "5" differs from the shown "0" and the store moved from 30 to 31, so both
        // changed and the merge refuses.
        QTest::newRow("changed from the save's form, changed there") << "30"
                                                                     << "0"
                                                                     << "31"
                                                                     << "5"
                                                                     << "" << false << true;
    }
    void oneField() {
        QFETCH(QString, opened);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QFETCH(QString, edited);
        QFETCH(QString, merged);
        QFETCH(bool, theirs);
        QFETCH(bool, conflict);
        // Wraps a single value in a one-field row so that every case exercises the same single
        // field.
        const auto row = [](const QString& value) { return Row{{QStringLiteral("电话"), value}}; };
        const RowMerge merge = mergeRows(row(opened), row(shown), row(stored), row(edited));
        QCOMPARE(merge.theirs, theirs ? QStringList{QStringLiteral("电话")} : QStringList());
        if (conflict) {
            // A conflict names the field, then the edited value, then the stored value, in that
            // order.
            QCOMPARE(merge.conflicts,
                     QList<FieldConflict>({{QStringLiteral("电话"), edited, stored}}));
            // On any conflict no merged row is produced, even for fields that would merge cleanly.
            QVERIFY(merge.merged.isEmpty());
        } else {
            QVERIFY(merge.conflicts.isEmpty());
            QCOMPARE(merge.merged, row(merged));
        }
    }

    void disjointFieldsMergeAndOnlyTheEditedFieldsAreWritten() {
        // The opened row carries an "id" field that the edit leaves out.
        const Row opened{{"姓名", "张三"}, {"电话", "111"}, {"住址", "1-101"}, {"id", "4"}};
        Row stored = opened;
        stored["电话"] = "222";
        const Row edited{{"姓名", "张三"}, {"电话", "111"}, {"住址", "2-202"}};
        // The same row is passed as opened and as shown, so an edit counts as a change wherever it
        // differs from what was opened.
        const RowMerge merge = mergeRows(opened, opened, stored, edited);
        // 电话 takes the store's 222 because only the store changed it, 住址 takes the edit, and "id"
        // is absent because only edited fields are written.
        QCOMPARE(merge.merged, Row({{"姓名", "张三"}, {"电话", "222"}, {"住址", "2-202"}}));
        QCOMPARE(merge.theirs, QStringList{"电话"});
        QVERIFY(merge.conflicts.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRowMerge)
#include "test_row_merge.moc"
