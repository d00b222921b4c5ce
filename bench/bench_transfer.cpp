// Importing and exporting 20,000 owners as CSV against the bare engine: an
// insert of the same rows in one transaction, and a scan of the same columns.
#include "bench/bench_support.h"
#include "core/store/tables/card_database_schema.h"
#include "core/store/tables/card_store.h"
#include "core/transfer/table_transfer.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace corvanta;
using namespace corvanta::bench;

namespace {

// Each run rebuilds the target database twice, so fewer runs are taken than in the other
// benchmarks.
constexpr int kOwners = 20000;
constexpr int kRuns = 7;

// An 80-character flag string with positions first through last set to '1'. For example, floors(1,
// 3) is "111" followed by 77 zeros. first must be at least 1 and last at most 80.
QString floors(int first, int last) {
    QString flags(80, u'0');
    for (int floor = first; floor <= last; ++floor)
        flags[floor - 1] = u'1';
    return flags;
}

// Owners as the windows store them, two buildings each.
QList<Row> ownerRows() {
    // Built once in memory, outside any timing, and shared by the bare insert and, through the
    // export, by the import.
    QList<Row> rows;
    for (int card = 1; card <= kOwners; ++card) {
        // Every tenth card (card % 10 == 0) carries a remark with a comma and a line break, so the
        // CSV has to quote fields.
        Row row{{"卡号", QString::number(card)},
                {"姓名", QStringLiteral("业主%1").arg(card % 100)},
                {"住址", QStringLiteral("%1-%2").arg(card % 200 + 1).arg(card % 30 + 101)},
                {"电话", QStringLiteral("1380000%1").arg(card, 5, 10, QChar(u'0'))},
                {"注销", "1"},
                {"限制类型", "11"},
                {"有效次数", "100"},
                {"有效日期", "2030/01/01"},
                {"收费标准", ""},
                {"收费标志", "0"},
                {"星期限制", "1111111"},
                {"起始时间", "06:00:00"},
                {"截止时间", "23:00:00"},
                {"时段标志", "1"},
                {"创建日期", "2026/03/04"},
                {"创建时间", "05:06:07"},
                {"备注信息", card % 10 ? QString("") : QStringLiteral("备注，含逗号\n和换行")}};
        // All eight building and floor slots start as empty text so every row carries the same
        // keys, then slots 1 and 3 are filled.
        for (int slot = 1; slot <= 8; ++slot) {
            row.insert(QStringLiteral("kzqname%1").arg(slot), QString(""));
            row.insert(QStringLiteral("lc%1").arg(slot), QString(""));
        }
        // For card 1: building "2栋" with floors 1–2 in slot 1, and building "9栋" with floors 2–80
        // in slot 3. Building numbers stay within 1–200, the range freshDatabase creates.
        row.insert("kzqname1", QStringLiteral("%1栋").arg(card % 200 + 1));
        row.insert("lc1", floors(1, card % 80 + 1));
        row.insert("kzqname3", QStringLiteral("%1栋").arg((card + 7) % 200 + 1));
        row.insert("lc3", floors(card % 40 + 1, 80));
        rows << row;
    }
    return rows;
}

// A new card database with the buildings the owners name.
void freshDatabase(const QString& path) {
    // The database and its -wal and -shm side files go, so nothing of a previous run's target
    // survives.
    QFile::remove(path);
    QFile::remove(path + "-wal");
    QFile::remove(path + "-shm");
    CardStore db(path);
    // Buildings 1 to 200, named as the owner rows name them, appended in one transaction.
    db.transaction([&] {
        for (int building = 1; building <= 200; ++building)
            db.append(QStringLiteral("controlinfo"),
                      {{"ControlNo", QString::number(building)},
                       {"ControlName", QStringLiteral("%1栋").arg(building)}});
    });
}

// The plainest store of the rows: one prepared insert, one transaction.
void bareInsert(const QString& path, const QList<Row>& rows) {
    {
        // The connection lives inside braces so the handle and query are gone before
        // removeDatabase, which Qt expects for a connection still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "bare-insert");
        db.setDatabaseName(path);
        db.open();
        // Every column of the owner table's schema, each quoted as an identifier.
        const QStringList columns =
            cardDatabaseSchema().find(QStringLiteral("UserIcinfo"))->columns;
        QStringList names;
        for (const QString& column : columns)
            names << QLatin1Char('"') + column + QLatin1Char('"');
        db.transaction();
        QSqlQuery insert(db);
        // One placeholder per column, e.g. three columns give "?,?,?".
        insert.prepare(QStringLiteral("INSERT INTO UserIcinfo (%1) VALUES (%2)")
                           .arg(names.join(u','), QStringList(columns.size(), "?").join(u',')));
        // Values are bound by position; a column the row lacks is bound from whatever row.value
        // gives.
        for (const Row& row : rows) {
            for (int i = 0; i < columns.size(); ++i)
                insert.bindValue(i, row.value(columns[i]));
            insert.exec();
        }
        // One commit for all 20,000 rows.
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase("bare-insert");
}

// The plainest read of the same columns: one query, the texts kept.
int bareScan(const QString& path) {
    int rows = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "bare-scan");
        db.setDatabaseName(path);
        db.open();
        // The same columns the owner export writes, so the scan reads what the export reads.
        const QStringList columns = transferColumns(TransferTable::Owners);
        QStringList names;
        for (const QString& column : columns)
            names << QLatin1Char('"') + column + QLatin1Char('"');
        QSqlQuery query(db);
        // Forward-only lets the driver skip keeping rows for moving back.
        query.setForwardOnly(true);
        query.exec(QStringLiteral("SELECT %1 FROM UserIcinfo ORDER BY id").arg(names.join(u',')));
        // Each value is turned into text and held until the next row, matching the per-row text
        // work of an export without writing anything.
        QStringList texts;
        while (query.next()) {
            texts.clear();
            for (int i = 0; i < columns.size(); ++i)
                texts << query.value(i).toString();
            ++rows;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("bare-scan");
    return rows;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (printedHeader(app.arguments()))
        return 0;
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.db"));
    const QString target = dir.filePath(QStringLiteral("target.db"));
    // The source is filled by the bare insert and exported once. Every import reads those same CSV
    // bytes.
    const QList<Row> rows = ownerRows();
    freshDatabase(source);
    bareInsert(source, rows);
    QByteArray file;
    {
        // Scoped so this store is closed before the timed runs; the source is opened again for the
        // export.
        CardStore db(source);
        file = exportTable(db, TransferTable::Owners).bytes;
    }

    QList<double> inserts;
    QList<double> imports;
    for (int run = 0; run < kRuns; ++run) {
        // Both halves of a run start from the same fresh database with its 200 buildings.
        freshDatabase(target);
        inserts << elapsedMs([&] { bareInsert(target, rows); });
        freshDatabase(target);
        // Opened outside the timed lambda, so only the import itself is timed.
        CardStore db(target);
        imports << elapsedMs([&] {
            if (!importTable(db, TransferTable::Owners, file).stored())
                qFatal("the import was refused");
        });
    }
    report(QStringLiteral("import 20,000 owners from CSV"),
           QStringLiteral("bare insert, one transaction"), {median(inserts), median(imports)});

    // The export is checked for all 20,000 rows on every run, alternating with the bare scan.
    CardStore db(source);
    const Pair exports = sideBySide(
        kRuns, [&] { bareScan(source); },
        [&] {
            if (exportTable(db, TransferTable::Owners).rows != kOwners)
                qFatal("the export lost rows");
        });
    report(QStringLiteral("export 20,000 owners to CSV"), QStringLiteral("bare scan"), exports);
    return 0;
}
