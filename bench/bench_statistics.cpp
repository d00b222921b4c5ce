// The statistics window at 64,000 owners and 100,000 card-log rows: its
// figures as read, and the window drawn with them, against a bare count of
// the same two tables.
#include "bench/bench_support.h"
#include "core/base/clock.h"
#include "core/records/estate_statistics.h"
#include "core/store/tables/bulk_insert.h"
#include "core/store/tables/card_log_table.h"
#include "core/store/tables/card_store.h"
#include "core/store/tables/owner_table.h"
#include "gui/card_commands/statistics_window.h"

#include <QApplication>
#include <QTemporaryDir>

using namespace corvanta;
using namespace corvanta::bench;

namespace {

// The fill sizes are checked again by the baseline, so changing one of them changes both what is
// written and what the count expects.
constexpr int kOwners = 64000;
constexpr int kCardLogRows = 100000;
constexpr int kBuildings = 40;
constexpr int kRuns = 21;
// The one day every generated owner expiry and card-log time is counted from; main pins the clock
// to it before anything is filled or read.
const QDate kToday(2026, 11, 13);

// Owners over forty buildings, some in two; every other one with an expiry
// date within the next two years. Card-log rows over the last fourteen months,
// of three card types, most of them writes that went through.
void fillDatabase(CardStore& db) {
    // All 64,000 owners go in as a single import-kind bulk change made by the bench.
    db.bulkChange(BulkChange::Import, QStringLiteral("bench"), [&] {
        insertRows(db, owner_columns::kTable,
                   {owner_columns::kCardNo, owner_columns::kName, owner_columns::kLimitType,
                    owner_columns::kExpiry, owner_columns::building(0), owner_columns::building(1)},
                   kOwners, [](qsizetype row, QVariantList& values) {
                       // Traced for row 0: card "1", limit "00", expiry 30 days before today,
                       // building "1 号楼", second building "1 号楼" since 0 % 5 is 0 and 0 % 7 + 1 is
                       // 1. Row 1 gets limit "01", expiry 29 days before, building "2 号楼" and no
                       // second one. Expiries run from 30 days before today to 699 days after.
                       values = {
                           QString::number(row + 1),
                           QStringLiteral("业主%1").arg(row % 1000),
                           row % 2 ? QStringLiteral("01") : QStringLiteral("00"),
                           kToday.addDays(row % 730 - 30).toString(QStringLiteral("yyyy/MM/dd")),
                           QStringLiteral("%1 号楼").arg(row % kBuildings + 1),
                           row % 5 ? QString() : QStringLiteral("%1 号楼").arg(row % 7 + 1)};
                   });
    });
    // Picked by row % 3, so each card type gets a third of the log rows.
    const QStringList types{QStringLiteral("业主卡"), QStringLiteral("物业卡"),
                            QStringLiteral("设置卡")};
    // One transaction around all 100,000 log inserts.
    db.transaction([&] {
        insertRows(db, card_log_columns::kTable,
                   {card_log_columns::kTime, card_log_columns::kOperator,
                    card_log_columns::kCommand, card_log_columns::kCardType,
                    card_log_columns::kCardNo, card_log_columns::kResult, card_log_columns::kCheck},
                   kCardLogRows, [&](qsizetype row, QVariantList& values) {
                       // Row 0 and row 420 fall on today at 09:00, row 419 on 419 days back: about
                       // fourteen months, cycling.
                       const QDateTime time(kToday.addDays(-(row % 420)), QTime(9, 0));
                       // Every tenth row is a read, with an empty check text. The other nine are
                       // writes marked as checked, and card numbers cycle over the owners, so rows
                       // 0 and 64,000 both name card 1.
                       const bool read = row % 10 == 0;
                       values = {time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                 QStringLiteral("admin"),
                                 read ? QStringLiteral("读卡") : QStringLiteral("制作业主卡"),
                                 types[row % 3],
                                 QString::number(row % kOwners + 1),
                                 QStringLiteral("0"),
                                 read ? QString() : QStringLiteral("校验通过")};
                   });
    });
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (printedHeader(app.arguments()))
        return 0;
    // Set before the store is opened or filled, so code that reads the clock sees the day the rows
    // were generated around and not the day the benchmark happens to run.
    Clock::setFixed(QDateTime(kToday, QTime(9, 0)));
    QTemporaryDir dir;
    CardStore db(dir.filePath(QStringLiteral("estate.db")));
    fillDatabase(db);
    // The baseline also guards the fill: a missing row stops the program instead of timing a
    // smaller estate.
    const auto countBoth = [&] {
        if (db.count(owner_columns::kTable) != kOwners ||
            db.count(card_log_columns::kTable) != kCardLogRows)
            qFatal("the estate is not as filled");
    };
    // Baseline and statistics read alternate over 21 runs each, and the medians are reported.
    report(QStringLiteral("statistics read (64k owners, 100k log)"),
           QStringLiteral("count of owners and card log"),
           sideBySide(kRuns, countBoth, [&] { loadEstateStatistics(db); }));
    // Sized and shown once, outside the timed runs, so only refreshing the figures and drawing
    // them is measured.
    StatisticsWindow window(db);
    window.resize(1280, 760);
    window.show();
    report(QStringLiteral("statistics window drawn"),
           QStringLiteral("count of owners and card log"), sideBySide(kRuns, countBoth, [&] {
               window.showFigures();
               // Rendering the window into a pixmap makes the drawing with the new figures part of
               // each timed run.
               window.grab();
           }));
    return 0;
}
