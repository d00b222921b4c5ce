/*
 * Checks the statistics window against a small, fixed set of owners and card-log rows, with the
 * clock held at one day so every chart window is known in advance. The StatisticsDesk fixture
 * fixes the clock, writes the data and shows the main window. Its openStatistics opens the window
 * from the card-reading tab. barsOf and categoriesOf turn a chart into plain lists, and monthly
 * builds the twelve values a month axis is expected to hold. The tests check the three charts'
 * titles, axes and values, that reopening refills the same window, and that each save button
 * suggests a name and then writes an owner-only PNG.
 */
#include "core/base/clock.h"
#include "core/records/card_log.h"
#include "gui/card_commands/statistics_window.h"
#include "gui/widgets/file_dialog.h"
#include "support/file_mode.h"
#include "support/main_window_fixture.h"
#include "support/shown_boxes.h"
#include "support/window_shots.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QStackedBarSeries>
#include <QTest>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// The day all month windows are counted from: the cards-made chart covers the twelve months ending
// in this month, the expiring chart the twelve months starting in it, as the titles checked below
// show.
const QDate kToday(2026, 11, 13);

// A small estate: three buildings, a few owners with and without expiry
// dates, and cards made over the last months.
void writeEstate(CardStore& db) {
    // Each tuple is card number, building and expiry; buildings 1, 2 and 3 get two, one and one
    // owners, which the per-building chart must count back.
    for (const auto& [cardNo, building, expiry] :
         {std::tuple{"1", "1 号楼", "2026/11/20"}, std::tuple{"2", "1 号楼", "2027/01/05"},
          std::tuple{"3", "2 号楼", "2027/01/31"}, std::tuple{"4", "3 号楼", ""}}) {
        // An owner with an empty expiry gets "00" and no expiry date, so owner 4 counts per
        // building but never in the expiring chart.
        addOwner(db, cardNo,
                 {{"kzqname1", building},
                  {"限制类型", QString(expiry).isEmpty() ? "00" : "01"},
                  {"有效日期", expiry}});
    }
    // Only time and card type vary between log rows; all other fields are fixed so each row counts
    // once as a made card.
    const auto made = [&](const QString& time, const QString& type) {
        AppendCardLog(db, {time, "admin", "制卡", type, "1", "", "0", "校验通过"});
    };
    // Three owner cards, one in September and two in November, plus one property card in November:
    // exactly the values chartsShowTheEstate compares.
    made("2026-09-01 10:00:00", "业主卡");
    made("2026-11-02 10:00:00", "业主卡");
    made("2026-11-03 10:00:00", "业主卡");
    made("2026-11-03 11:00:00", "物业卡");
}

class StatisticsDesk : public MainWindowFixture {
public:
    StatisticsDesk() {
        // The clock must be fixed before the data is written and the window shown, or the charts
        // would be counted from the real day; cleanup undoes it.
        Clock::setFixed(QDateTime(kToday, QTime(9, 0)));
        writeEstate(db());
        show();
    }
    // Switches to the card-reading tab before clicking, then finds the window by object name, so a
    // second call hands back whatever window that name finds.
    StatisticsWindow* openStatistics() {
        form->tabs()->setCurrentIndex(MainWindow::CardReadingTabIndex);
        click("statisticsButton");
        return child<StatisticsWindow>("statisticsWindow");
    }
};

// Each bar set of the chart by its label, with its values.
QList<std::pair<QString, QList<qreal>>> barsOf(QChartView* view) {
    // Every bar set of every series, in series order, paired with its label; each series is
    // treated as a bar series.
    QList<std::pair<QString, QList<qreal>>> bars;
    for (QAbstractSeries* series : view->chart()->series())
        for (QBarSet* set : static_cast<QAbstractBarSeries*>(series)->barSets()) {
            QList<qreal> values;
            for (int i = 0; i < set->count(); ++i)
                values << set->at(i);
            bars.append({set->label(), values});
        }
    return bars;
}

// Returns the categories of the first bar-category axis, or an empty list when the chart has none.
QStringList categoriesOf(QChartView* view) {
    for (QAbstractAxis* axis : view->chart()->axes())
        if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis))
            return categories->categories();
    return {};
}

// Index means position on the chart's axis, not calendar month: on the cards-made axis index 0 is
// 12月, so {9, 1} is one card in 9月 and {11, 2} two in 11月.
QList<qreal> monthly(std::initializer_list<std::pair<int, qreal>> counts) {
    QList<qreal> months(12, 0);
    for (const auto& [month, count] : counts)
        months[month] = count;
    return months;
}

} // namespace

// "统计": three charts of the estate, each saved as a PNG picture.
class TestStatisticsWindow : public QObject {
    Q_OBJECT

private slots:
    // Restores the real clock and stops answering file dialogs, so one test's settings cannot
    // carry into the next.
    void cleanup() {
        Clock::reset();
        FileDialog::setAnswering(false);
    }

    // The button beside "操作记录" opens the window on the figures of now.
    void chartsShowTheEstate() {
        StatisticsDesk desk;
        StatisticsWindow* window = desk.openStatistics();
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("统计"));

        auto* made = namedChild<QChartView>(window, "cardsPerMonthChart");
        QCOMPARE(made->chart()->title(),
                 QStringLiteral("每月制卡数，按卡片类型（2025-12 至 2026-11）"));
        QCOMPARE(categoriesOf(made).first(), QStringLiteral("12月"));
        QCOMPARE(categoriesOf(made).last(), QStringLiteral("11月"));
        QVERIFY(qobject_cast<QStackedBarSeries*>(made->chart()->series().value(0)));
        // One stacked series with one set per card type, each set holding a value for each of the
        // twelve months.
        QCOMPARE(barsOf(made),
                 (QList<std::pair<QString, QList<qreal>>>{{"业主卡", monthly({{9, 1}, {11, 2}})},
                                                          {"物业卡", monthly({{11, 1}})}}));

        auto* buildings = namedChild<QChartView>(window, "ownersPerBuildingChart");
        // From the axis up: the first building at the top.
        QCOMPARE(categoriesOf(buildings), (QStringList{"3 号楼", "2 号楼", "1 号楼"}));
        // Values follow the category order: 3 号楼 one owner, 2 号楼 one, 1 号楼 two.
        QCOMPARE(barsOf(buildings).value(0).second, (QList<qreal>{1, 1, 2}));

        auto* expiring = namedChild<QChartView>(window, "expiringPerMonthChart");
        QCOMPARE(expiring->chart()->title(),
                 QStringLiteral("每月到期的业主卡数（2026-11 至 2027-10）"));
        QCOMPARE(categoriesOf(expiring).first(), QStringLiteral("11月"));
        // Expiries 2026/11/20 fall on index 0 (11月) and 2027/01/05 and 2027/01/31 both on index 2
        // (1月), giving {1 at 0, 2 at 2}.
        QCOMPARE(barsOf(expiring).value(0).second, monthly({{0, 1}, {2, 2}}));
        QVERIFY(takeShownBoxes().isEmpty());
    }

    // Opened again, the window reads the figures afresh.
    void reopenedWindowReadsAgain() {
        StatisticsDesk desk;
        StatisticsWindow* window = desk.openStatistics();
        window->accept();
        addOwner(desk.db(), "5", {{"kzqname1", "4 号楼"}});
        // The same window comes back, and with categories in reversed name order the new 4 号楼
        // becomes the first category, proving the figures were read again.
        QCOMPARE(desk.openStatistics(), window);
        QCOMPARE(categoriesOf(namedChild<QChartView>(window, "ownersPerBuildingChart")).first(),
                 QStringLiteral("4 号楼"));
    }

    // Each chart is saved as it is drawn, as a PNG picture its owner alone
    // may read; a cancel saves nothing.
    void chartIsSavedAsPng_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("suggested");
        QTest::newRow("cards made") << "saveCardsPerMonthButton"
                                    << "每月制卡数.png";
        QTest::newRow("buildings") << "saveOwnersPerBuildingButton"
                                   << "各楼宇业主数.png";
        QTest::newRow("expiring") << "saveExpiringPerMonthButton"
                                  << "每月到期业主卡数.png";
    }
    void chartIsSavedAsPng() {
        QFETCH(QString, button);
        QFETCH(QString, suggested);
        StatisticsDesk desk;
        StatisticsWindow* window = desk.openStatistics();
        FileDialog::setAnswering(true);
        // An empty next path answers the dialog as a cancel: the suggested name is recorded, but
        // nothing is written and no box appears.
        FileDialog::setNextPath(QString());
        clickNamed(window, button);
        // The suggested file is the chart's own name inside the desk's directory.
        QCOMPARE(FileDialog::takeAsked().value(0).suggested, QDir(desk.dir()).filePath(suggested));
        QVERIFY(takeShownBoxes().isEmpty());

        const QString file = QDir(desk.dir()).filePath(QStringLiteral("chart.png"));
        FileDialog::setNextPath(file);
        clickNamed(window, button);
        // The confirmation quotes the path with the platform's native separators.
        QCOMPARE(
            takeShownBoxes(),
            QStringList{
                QStringLiteral("提示|统计图已保存到 %1。").arg(QDir::toNativeSeparators(file))});
        QFile png(file);
        QVERIFY(png.open(QIODevice::ReadOnly));
        // The first bytes must be the PNG signature, so the chart was written as a picture and not
        // as some other format.
        QVERIFY(png.read(8).startsWith("\x89PNG"));
        // 0600: read and write for the owner only.
        QCOMPARE(permissionBits(file), 0600);
    }

    void shots() {
        // Pictures are saved only when asked for; otherwise the test is skipped, not failed.
        if (!windowShotsWanted())
            QSKIP("CORVANTA_SHOTS not set");
        StatisticsDesk desk;
        saveWindowShot(desk.openStatistics(), QStringLiteral("statistics_window"));
    }
};

QTEST_MAIN(TestStatisticsWindow)
#include "test_statistics_window.moc"
