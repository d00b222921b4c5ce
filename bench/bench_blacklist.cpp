// The blacklist tab at 20,000 owners over 200 buildings: a building click
// splits that building's owners into the two lists, against a bare scan of
// the owners.
#include "bench/bench_support.h"
#include "core/desk/login_session.h"
#include "core/store/tables/card_store.h"
#include "gui/main_window/main_window.h"
#include "gui/widgets/message_box.h"

#include <QApplication>
#include <QListView>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace corvanta;
using namespace corvanta::bench;

namespace {

constexpr int kOwners = 20000;
constexpr int kBuildings = 200;
constexpr int kRuns = 21;

// One owner in ten blacklisted; one in four also names the next building, in
// a later slot.
void fillDatabase(CardStore& db) {
    // All 200 buildings and 20,000 owners go in one transaction, so the fill commits once.
    db.transaction([&] {
        for (int building = 1; building <= kBuildings; ++building)
            db.append(QStringLiteral("controlinfo"),
                      {{"ControlNo", QString::number(building)},
                       {"ControlName", QStringLiteral("%1栋").arg(building)}});
        for (int card = 1; card <= kOwners; ++card) {
            // card % 200 + 1 maps card 1 to building 2, card 199 to building 200 and card 200 back
            // to building 1.
            const int building = card % kBuildings + 1;
            Row row{{"卡号", QString::number(card)},
                    {"姓名", QStringLiteral("业主%1").arg(card % 100)},
                    {"住址", QStringLiteral("%1-%2").arg(building).arg(card % 30 + 101)},
                    {"注销", card % 10 == 0 ? "0" : "1"},
                    {"kzqname1", QStringLiteral("%1栋").arg(building)}};
            // For every fourth card, kzqname5 names the building after its own, wrapping at the
            // end: building 200 names building 1.
            if (card % 4 == 0)
                row.insert(QStringLiteral("kzqname5"),
                           QStringLiteral("%1栋").arg(building % kBuildings + 1));
            db.append(QStringLiteral("UserIcinfo"), row);
        }
    });
}

// Every owner with what a split looks at, read the plainest way.
int bareScan(const QString& path) {
    // The "bare" connection is added and opened only on the first call, and every later run reuses
    // it; false means the lookup does not open it.
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("bare"), false);
    if (!db.isValid()) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
        db.setDatabaseName(path);
        db.open();
    }
    QSqlQuery query(db);
    // With forward-only, the query does not keep rows it has already passed, so the scan stays a
    // single pass.
    query.setForwardOnly(true);
    query.exec(
        QStringLiteral("SELECT 卡号, 姓名, 注销, kzqname1, kzqname2, kzqname3, kzqname4, "
                       "kzqname5, kzqname6, kzqname7, kzqname8 FROM UserIcinfo ORDER BY id"));
    int rows = 0;
    // kept builds the three texts of each row, so the scan pays for making strings as well as
    // reading them.
    QStringList kept;
    while (query.next()) {
        kept << query.value(0).toString() << query.value(1).toString() << query.value(2).toString();
        ++rows;
    }
    return rows;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    MessageBox::setAnswering(true);
    LoginUserName = QStringLiteral("admin");
    if (printedHeader(app.arguments()))
        return 0;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("owners.db"));
    {
        // The filling store sits in its own scope, so it is gone before the window's store opens
        // the same file.
        CardStore db(path);
        fillDatabase(db);
    }
    CardStore db(path);
    MainWindow form(db);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        qFatal("main window not shown");
    form.tabs()->setCurrentIndex(MainWindow::BlacklistTabIndex);
    // Pending events from the tab switch run before the tab's widgets are looked up.
    QApplication::processEvents();
    auto* buildings = form.findChild<QTreeWidget*>(QStringLiteral("spSkinListViewKZQ"));
    auto* inService = form.findChild<QListView*>(QStringLiteral("KZQYZlist"));
    auto* blacklisted = form.findChild<QListView*>(QStringLiteral("KZQHMDlist"));

    int next = 0;
    int listed = 0;
    const auto clickNextBuilding = [&] {
        // next++ % kBuildings cycles through the first 200 top-level items, and run 201 clicks
        // item 0 again.
        QTreeWidgetItem* item = buildings->topLevelItem(next++ % kBuildings);
        // The item is scrolled into view first, so its rect lies inside the viewport the click
        // lands on.
        buildings->scrollToItem(item);
        QTest::mouseClick(buildings->viewport(), Qt::LeftButton, {},
                          buildings->visualItemRect(item).center());
        QApplication::processEvents();
        listed = inService->model()->rowCount() + blacklisted->model()->rowCount();
    };
    report(QStringLiteral("blacklist: building click, 20,000 owners"),
           QStringLiteral("bare scan of the owners"),
           sideBySide(
               kRuns, [&] { bareScan(path); }, clickNextBuilding));
    if (listed == 0)
        qFatal("a building click listed nobody");
    return 0;
}
