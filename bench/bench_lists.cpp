// The owner list at 20,000 owners: fill, search and sort against a bare scan
// of the same rows, and the memory the listed owners cost. With
// CORVANTA_BENCH_SERVER naming a server database, also the fill from
// the server against libpq clients reading the same rows: psql, and
// psycopg2 (python3-psycopg2) when it is installed.
#include "bench/bench_server.h"
#include "bench/bench_support.h"
#include "core/desk/login_session.h"
#include "core/store/engine/database_address.h"
#include "core/store/tables/card_store.h"
#include "gui/main_window/main_window.h"
#include "gui/widgets/message_box.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <malloc.h>

using namespace corvanta;
using namespace corvanta::bench;

namespace {

constexpr int kOwners = 20000;
constexpr int kRuns = 15;

void fillDatabase(CardStore& db, int owners) {
    db.transaction([&] {
        for (int building = 1; building <= 200; ++building)
            db.append(QStringLiteral("controlinfo"),
                      {{"ControlNo", QString::number(building)},
                       {"ControlName", QStringLiteral("%1栋").arg(building)}});
        for (int card = 1; card <= owners; ++card)
            db.append(QStringLiteral("UserIcinfo"),
                      {{"卡号", QString::number(card)},
                       {"姓名", QStringLiteral("业主%1").arg(card % 100)},
                       {"住址", QStringLiteral("%1-%2").arg(card % 200 + 1).arg(card % 30 + 101)},
                       {"注销", "1"},
                       {"kzqname1", QStringLiteral("%1栋").arg(card % 200 + 1)}});
    });
}

// A connection of its own for the bare scans, to a file or a server database.
QSqlDatabase bareConnection(const QString& database) {
    const DatabaseAddress address = readDatabaseAddress(database).address;
    const bool server = address.engine == DatabaseEngine::Server;
    QSqlDatabase db =
        QSqlDatabase::addDatabase(server ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"),
                                  QStringLiteral("bare ") + database);
    db.setDatabaseName(server ? address.database : database);
    db.setHostName(address.host);
    db.setUserName(address.user);
    if (!db.open())
        qFatal("bare scan: cannot open %s", qPrintable(database));
    return db;
}

// What the list shows, read the plainest way: one query, the texts kept.
QList<QStringList> bareScan(const QSqlDatabase& db, const QString& where = {},
                            const QString& value = {}) {
    QList<QStringList> rows;
    QSqlQuery query(db);
    query.setForwardOnly(db.driverName() == u"QSQLITE");
    query.prepare(QStringLiteral("SELECT \"卡号\", \"姓名\", \"住址\" FROM \"UserIcinfo\"") +
                  where + QStringLiteral(" ORDER BY id"));
    if (!where.isEmpty())
        query.addBindValue(value);
    query.exec();
    while (query.next())
        rows.append(
            {query.value(0).toString(), query.value(1).toString(), query.value(2).toString()});
    return rows;
}

const char* const kListQuery =
    "SELECT \"卡号\", \"姓名\", \"住址\" FROM \"UserIcinfo\" ORDER BY id";

// Runs a client of the server on the list's rows; it prints the time the
// scan took, the first number in its output.
double clientMs(const QString& program, const QStringList& arguments, const QByteArray& input) {
    QProcess client;
    client.start(program, arguments);
    client.write(input);
    client.closeWriteChannel();
    client.waitForFinished(60000);
    static const QRegularExpression number(QStringLiteral("([0-9]+[.][0-9]+)"));
    const QRegularExpressionMatch match =
        number.match(QString::fromUtf8(client.readAllStandardOutput()));
    if (!match.hasMatch())
        qFatal("%s gave no time: %s", qPrintable(program),
               client.readAllStandardError().constData());
    return match.captured(1).toDouble();
}

// The server's own client: the query sent, run, and every row received by
// libpq, as psql times it.
double psqlScanMs(const QString& address) {
    return clientMs(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), address},
                    QByteArray("\\timing on\n\\o /dev/null\n") + kListQuery + ";\n");
}

// libpq through psycopg2: the same, and every value made a string, as the
// list needs them.
double psycopgScanMs(const QString& address) {
    return clientMs(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-c"),
                     QStringLiteral("import sys, time, psycopg2\n"
                                    "cursor = psycopg2.connect(sys.argv[1]).cursor()\n"
                                    "start = time.perf_counter()\n"
                                    "cursor.execute(sys.stdin.read())\n"
                                    "rows = cursor.fetchall()\n"
                                    "print('%.3f' % ((time.perf_counter() - start) * 1000))\n"),
                     address},
                    kListQuery);
}

bool hasPsycopg() {
    return QProcess::execute(QStringLiteral("/usr/bin/python3"),
                             {QStringLiteral("-c"), QStringLiteral("import psycopg2")}) == 0;
}

// What the process holds once the listing is done: freed memory handed back
// first, so the figure is what the listed rows keep, not what passed through.
long residentKilobytes() {
    malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

struct Desk {
    explicit Desk(const QString& path) : db(path), form(db) {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            qFatal("main window not shown");
        form.tabs()->setCurrentIndex(MainWindow::OwnerTabIndex);
        QApplication::processEvents();
    }
    // The click's own work; the repaint that follows costs the same whatever
    // the list holds and is left to the untimed settle().
    void click(const char* name) {
        form.findChild<QAbstractButton*>(QString::fromLatin1(name))->click();
    }
    static void settle() { QApplication::processEvents(); }
    QAbstractItemView* owners() const {
        return form.findChild<QAbstractItemView*>(QStringLiteral("spSkinListViewYZ"));
    }
    CardStore db;
    MainWindow form;
};

// A child process: the main window, with or without the owners listed; prints its memory.
int memoryChild(const QString& path) {
    Desk desk(path);
    desk.click("ownerShowAllButton");
    std::printf("%ld\n", residentKilobytes());
    return 0;
}

double childMegabytes(const QString& program, const QString& path) {
    QProcess child;
    child.start(program, {QStringLiteral("--memory-child"), path});
    child.waitForFinished(120000);
    return child.readAllStandardOutput().trimmed().toDouble() / 1024.0;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    MessageBox::setAnswering(true);
    LoginUserName = QStringLiteral("admin");
    const QStringList args = app.arguments();
    if (printedHeader(args))
        return 0;
    if (args.size() == 3 && args[1] == u"--memory-child")
        return memoryChild(args[2]);

    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty.db"));
    const QString full = dir.filePath(QStringLiteral("owners.db"));
    { CardStore db(empty); }
    {
        CardStore db(full);
        fillDatabase(db, kOwners);
    }

    {
        const QSqlDatabase bare = bareConnection(full);
        Desk desk(full);
        report(QStringLiteral("owner list: show all, 20,000 owners"), QStringLiteral("bare scan"),
               sideBySide(
                   kRuns, [&] { bareScan(bare); }, [&] { desk.click("ownerShowAllButton"); }));

        desk.form.findChild<QLineEdit*>(QStringLiteral("searchcon"))
            ->setText(QStringLiteral("业主42"));
        report(QStringLiteral("owner list: search by name, 200 hits"),
               QStringLiteral("bare scan of the hits"),
               sideBySide(
                   kRuns, [&] { bareScan(bare, QStringLiteral(" WHERE 姓名 = ?"), "业主42"); },
                   [&] { desk.click("ownerSearchButton"); },
                   [&] { desk.click("ownerShowAllButton"); }));

        desk.click("ownerShowAllButton");
        QHeaderView* header = qobject_cast<QTreeView*>(desk.owners())->header();
        const QPoint at(header->sectionViewportPosition(1) + 5, header->height() / 2);
        report(QStringLiteral("owner list: sort by name, 20,000 owners"),
               QStringLiteral("bare scan"),
               sideBySide(
                   kRuns, [&] { bareScan(bare); },
                   [&] {
                       QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
                       QApplication::processEvents();
                   }));
    }

    if (const QString server = emptiedBenchServer(); !server.isEmpty()) {
        {
            CardStore db(server);
            fillDatabase(db, kOwners);
        }
        Desk desk(server);
        const bool psycopg = hasPsycopg();
        const QSqlDatabase bare = bareConnection(server);
        QList<double> qt;
        QList<double> psql;
        QList<double> python;
        QList<double> fill;
        for (int run = 0; run < kRuns; ++run) {
            qt << elapsedMs([&] { bareScan(bare); });
            psql << psqlScanMs(server);
            if (psycopg)
                python << psycopgScanMs(server);
            fill << elapsedMs([&] { desk.click("ownerShowAllButton"); });
            Desk::settle();
        }
        report(QStringLiteral("server owner list: show all, 20,000"),
               QStringLiteral("bare scan (Qt's driver)"), {median(qt), median(fill)});
        report(QStringLiteral("server owner list: show all, 20,000"),
               QStringLiteral("psql (libpq) scan"), {median(psql), median(fill)});
        if (psycopg)
            report(QStringLiteral("server owner list: show all, 20,000"),
                   QStringLiteral("psycopg2 (libpq) scan, as text"),
                   {median(python), median(fill)});
    }

    QList<double> none;
    QList<double> listed;
    for (int run = 0; run < 3; ++run) {
        none << childMegabytes(app.applicationFilePath(), empty);
        listed << childMegabytes(app.applicationFilePath(), full);
    }
    report(QStringLiteral("memory, 20,000 owners listed"), QStringLiteral("main window, no owners"),
           {median(none), median(listed)}, "MB");
    return 0;
}
