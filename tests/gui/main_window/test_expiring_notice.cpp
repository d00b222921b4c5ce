/*
 * Runs the expiring-card notice and the "即将到期" owner search against a desk whose clock is pinned
 * to kToday, so each owner's expiry date is set as a day offset from that day. ExpiringDesk stores
 * the owners and then shows the window. Each test reads the notice label, the owner tab's controls
 * or the owner list through listed(). The data rows mix offsets and limit types, so the count and
 * the list show which owners are left out.
 */
#include "core/base/clock.h"
#include "gui/owners/owner_tab.h"
#include "gui/widgets/report_list.h"
#include "support/main_window_fixture.h"
#include "support/report_view.h"
#include "support/shown_boxes.h"
#include "support/window_shots.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

using namespace corvanta;
using namespace corvanta::test;

// Card number, days from today, limit type.
using Owners = QList<std::tuple<QString, int, QString>>;
Q_DECLARE_METATYPE(Owners)

namespace {

const QDate kToday(2026, 11, 13);

// Owners whose dates are so many days from today, with the expiry limit on
// unless told.
class ExpiringDesk : public MainWindowFixture {
public:
    explicit ExpiringDesk(const Owners& owners) {
        // The clock is pinned before any owner is added or the window shown, so dates are computed
        // against kToday and not the real day.
        Clock::setFixed(QDateTime(kToday, QTime(9, 0)));
        for (const auto& [cardNo, days, limit] : owners)
            addOwner(cardNo, {{"姓名", "业主" + cardNo},
                              {"住址", cardNo + " 室"},
                              {"限制类型", limit},
                              {"有效日期", kToday.addDays(days).toString("yyyy/MM/dd")}});
        // The window is shown only after every owner has been stored.
        show();
    }
    QStringList listed() const {
        auto* list = child<ReportList>("spSkinListViewYZ");
        QStringList rows;
        // Each row becomes "card name", for example "3 业主3"; the expired mark is part of the name
        // column's text, as in "4 业主4（已过期）".
        for (int row = 0; row < rowCount(list); ++row)
            rows << cellText(list, row, 0) + u' ' + cellText(list, row, 1);
        return rows;
    }
};

// Traced through the expected results: 2 (30 days), 3 (today) and 5 (29 days, limit "11") are
// counted. 1 is one day too far, and 4 and 7 have expired. 6 and 8, with limits "00" and "10", are
// never counted or listed.
const Owners kOwners{{"1", 31, "01"}, {"2", 30, "01"}, {"3", 0, "01"},  {"4", -1, "01"},
                     {"5", 29, "11"}, {"6", 3, "00"},  {"7", -9, "01"}, {"8", 2, "10"}};

} // namespace

// Cards about to expire: the notice after the login, and "即将到期" on the
// owner tab.
class TestExpiringNotice : public QObject {
    Q_OBJECT

private slots:
    // Unpins the clock after each test function, so no other test runs on kToday.
    void cleanup() { Clock::reset(); }

    // The notice counts the cards expiring within 30 days, not those
    // expired, nor owners without the date limit.
    void noticeCountsTheCards_data() {
        QTest::addColumn<Owners>("owners");
        QTest::addColumn<QString>("notice");
        // The 3 cards counted from kOwners are 2, 3 and 5.
        QTest::newRow("several") << kOwners << "3 张业主卡将在 30 天内到期";
        QTest::newRow("one today") << Owners{{"1", 0, "01"}} << "1 张业主卡将在 30 天内到期";
        // 31 days falls outside the window, while 30 (card 2 in kOwners) is inside, so the window
        // includes its last day.
        QTest::newRow("beyond the days") << Owners{{"1", 31, "01"}} << "";
        QTest::newRow("only expired") << Owners{{"1", -1, "01"}} << "";
        QTest::newRow("no limit") << Owners{{"1", 5, "00"}} << "";
        QTest::newRow("no owner") << Owners{} << "";
    }
    void noticeCountsTheCards() {
        QFETCH(Owners, owners);
        QFETCH(QString, notice);
        ExpiringDesk desk(owners);
        QCOMPARE(desk.child<QLabel>("expiringNotice")->text(), notice);
    }

    // A click on the notice shows the owner tab searching "即将到期" over 30
    // days: soonest first, then the expired ones, marked.
    void clickOnTheNoticeListsTheOwners() {
        ExpiringDesk desk(kOwners);
        desk.form->tabs()->setCurrentIndex(MainWindow::CardReadingTabIndex);
        QTest::mouseClick(desk.child<QLabel>("expiringNotice"), Qt::LeftButton);
        QCOMPARE(desk.form->tabs()->currentIndex(), int(MainWindow::OwnerTabIndex));
        QCOMPARE(desk.child<QComboBox>("searchtj")->currentText(), QStringLiteral("即将到期"));
        QCOMPARE(desk.child<QSpinBox>("expiryDaysBox")->value(), 30);
        // The order traced from kOwners is 3 (0 days), 5 (29), 2 (30), then the expired 4 (-1)
        // before 7 (-9), so the most recently expired come first.
        QCOMPARE(desk.listed(), (QStringList{"3 业主3", "5 业主5", "2 业主2", "4 业主4（已过期）",
                                             "7 业主7（已过期）"}));
        QVERIFY(takeShownBoxes().isEmpty());
    }

    // The days are the search's content: no text is asked for.
    void searchTakesTheDays_data() {
        QTest::addColumn<int>("days");
        QTest::addColumn<QStringList>("listed");
        // With 0 days only card 3, due today, is listed ahead of the expired ones, which are
        // listed whatever the days.
        QTest::newRow("0") << 0 << QStringList{"3 业主3", "4 业主4（已过期）", "7 业主7（已过期）"};
        QTest::newRow("29") << 29
                            << QStringList{"3 业主3", "5 业主5", "4 业主4（已过期）",
                                           "7 业主7（已过期）"};
        QTest::newRow("31") << 31
                            << QStringList{"3 业主3", "5 业主5",           "2 业主2",
                                           "1 业主1", "4 业主4（已过期）", "7 业主7（已过期）"};
    }
    void searchTakesTheDays() {
        QFETCH(int, days);
        QFETCH(QStringList, listed);
        ExpiringDesk desk(kOwners);
        desk.child<QComboBox>("searchtj")->setCurrentText(QStringLiteral("即将到期"));
        // Choosing "即将到期" disables the text field, since the spin box supplies the search's value.
        QVERIFY(!desk.child<QLineEdit>("searchcon")->isEnabled());
        desk.child<QSpinBox>("expiryDaysBox")->setValue(days);
        desk.click("ownerSearchButton");
        QCOMPARE(desk.listed(), listed);
        QVERIFY(takeShownBoxes().isEmpty());
        // Switching back to a text search enables the field again and disables the spin box, so
        // the two are never active together.
        desk.child<QComboBox>("searchtj")->setCurrentText(QStringLiteral("姓名"));
        QVERIFY(desk.child<QLineEdit>("searchcon")->isEnabled());
        QVERIFY(!desk.child<QSpinBox>("expiryDaysBox")->isEnabled());
    }

    void shots() {
        // Screenshots are optional; the test is skipped unless windowShotsWanted says they are
        // wanted.
        if (!windowShotsWanted())
            QSKIP("CORVANTA_SHOTS not set");
        ExpiringDesk desk(kOwners);
        QTest::mouseClick(desk.child<QLabel>("expiringNotice"), Qt::LeftButton);
        saveWindowShot(desk.form.get(), QStringLiteral("owner_tab_expiring"));
    }
};

QTEST_MAIN(TestExpiringNotice)
#include "test_expiring_notice.moc"
