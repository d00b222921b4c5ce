/*
 * Checks compareListTexts, the ListSortSwitch direction and sortedOrder for list columns: column 0
 * compares texts as numbers, and the other columns compare them as text that ignores case.
 * ListSortSwitch starts out descending, flip toggles it, and compareInDirection applies the
 * direction to the comparison. sortedOrder is held to a stable sort of indices that uses that same
 * directed comparison.
 */
#include "core/desk/list_sort.h"

#include <QTest>
#include <algorithm>
#include <numeric>

using namespace corvanta;

class TestListSort : public QObject {
    Q_OBJECT

private slots:
    void ascendingComparison_data() {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("expected"); // sign only

        QTest::newRow("card numbers are numbers") << "9"
                                                  << "10" << 0 << -1;
        // 0042 and 42 are equal in column 0 because both read as 42.
        QTest::newRow("equal card numbers") << "0042"
                                            << "42" << 0 << 0;
        // In column 0, text that is not a number sorts after every number, however large.
        QTest::newRow("a card number that is no number sorts last") << "abc"
                                                                    << "99999" << 0 << 1;
        // Column 1 compares text, so 9 comes after 10 because '9' is greater than '1'.
        QTest::newRow("other columns are text") << "9"
                                                << "10" << 1 << 1;
        QTest::newRow("case is ignored") << "apple"
                                         << "BANANA" << 1 << -1;
        QTest::newRow("same text in other case") << "Room"
                                                 << "room" << 2 << 0;
        QTest::newRow("empty text first") << ""
                                          << "a" << 2 << -1;
    }
    void ascendingComparison() {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, column);
        QFETCH(int, expected);
        const int result = compareListTexts(left, right, column);
        // (r > 0) - (r < 0) reduces any result to -1, 0 or 1; for example, -7 becomes -1, so only
        // the sign is compared.
        QCOMPARE((result > 0) - (result < 0), expected);
        // The comparison is antisymmetric, so a sort never sees contradictions.
        const int swapped = compareListTexts(right, left, column);
        QCOMPARE((swapped > 0) - (swapped < 0), -expected);
    }

    void switchStartsDescendingAndReversesTheComparison() {
        ListSortSwitch direction;
        QVERIFY(direction.descending());
        // The default descending direction reverses 9 before 10, so the result is positive.
        QVERIFY(compareInDirection("9", "10", 0, direction) > 0);
        direction.flip();
        QVERIFY(!direction.descending());
        QVERIFY(compareInDirection("9", "10", 0, direction) < 0);
    }

    // The whole-list order agrees with the comparison, and equal texts keep
    // their places in either direction.
    void sortedOrderAgreesWithTheComparison_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("descending");
        for (int column : {0, 1})
            for (bool descending : {true, false})
                QTest::addRow("column %d %s", column, descending ? "descending" : "ascending")
                    << column << descending;
    }
    void sortedOrderAgreesWithTheComparison() {
        QFETCH(int, column);
        QFETCH(bool, descending);
        // The texts include duplicates, case variants, an empty string, a leading blank and
        // non-numeric entries, so ties and the column-0 rule for non-numbers are both exercised.
        const QStringList texts{"10", "9",     "abc", "0042", "42",   "Bob", "bob",
                                "",   "alice", "9",   "张三", "李四", "100", " 7"};
        ListSortSwitch direction;
        if (!descending)
            direction.flip();
        QList<int> expected(texts.size());
        std::iota(expected.begin(), expected.end(), 0);
        // A stable sort of the indices 0 to 13 keeps equal texts in their input order; sortedOrder
        // must match it exactly, so it must also leave ties in place.
        std::stable_sort(expected.begin(), expected.end(), [&](int left, int right) {
            return compareInDirection(texts[left], texts[right], column, direction) < 0;
        });
        QCOMPARE(sortedOrder(texts, column, direction), expected);
    }
};

QTEST_MAIN(TestListSort)
#include "test_list_sort.moc"
