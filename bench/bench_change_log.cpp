// An owner save at 20,000 owners with a change log of as many rows: the save
// as the owner windows make it, its row in the change log included, against
// the same save's statements without the log (the save as it was before the
// log: the shared-number check and the update, in one transaction). With
// CORVANTA_BENCH_SERVER, also the same save on a server against a file.
#include "bench/bench_server.h"
#include "bench/bench_support.h"
#include "core/records/owner_rules.h"
#include "core/records/shared_card_numbers.h"
#include "core/store/tables/card_store.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <functional>

using namespace corvanta;
using namespace corvanta::bench;

namespace {

constexpr int kOwners = 20000;
constexpr int kRuns = 201;

void fillDatabase(CardStore& db) {
    db.transaction([&] {
        db.append(QStringLiteral("controlinfo"), {{"ControlNo", "1"}, {"ControlName", "1栋"}});
        for (int card = 1; card <= kOwners; ++card)
            db.append(QStringLiteral("UserIcinfo"),
                      {{"卡号", QString::number(card)},
                       {"姓名", QStringLiteral("业主%1").arg(card % 100)},
                       {"注销", "1"},
                       {"kzqname1", "1栋"},
                       {"lc1", QString(80, u'1')}});
    });
}

// The statements of the save without its log row, through the same
// connection: as the store updated a row before it kept the log.
void saveWithoutLog(CardStore& db, const OwnerFields& owner) {
    const Row row = [&] {
        Row columns = ownerRow(ownerRecord(owner));
        columns.remove(owner_columns::kCardNo);
        return columns;
    }();
    QStringList assignments;
    QVariantList values;
    for (auto it = row.begin(); it != row.end(); ++it) {
        assignments << QStringLiteral("\"%1\" = ?").arg(it.key());
        values << it.value();
    }
    values << owner.cardNo;
    db.transaction([&] {
        otherOwnersOfNumber(db, owner.cardNo);
        db.exec(QStringLiteral("UPDATE \"UserIcinfo\" SET %1 WHERE \"卡号\" = ?")
                    .arg(assignments.join(QStringLiteral(", "))),
                values);
    });
}

// Each save changes the name of the next owner, so that each changes a row.
class NextOwners {
public:
    explicit NextOwners(const CardStore& db) : m_db(db) {}
    OwnerFields next() {
        m_card = m_card % kOwners + 1;
        OwnerFields owner = *loadOwner(m_db, QString::number(m_card));
        owner.name = QStringLiteral("业主%1-%2").arg(m_card).arg(++m_saves);
        return owner;
    }

private:
    const CardStore& m_db;
    int m_card = 0;
    int m_saves = 0;
};

void save(CardStore& db, const OwnerFields& owner) {
    if (modifyOwner(db, owner) != OwnerSave::Saved)
        qFatal("an owner save failed");
}

using Save = std::function<void(const OwnerFields&)>;

// Two kinds of save side by side, each given its next owner untimed.
Pair sideBySideSaves(NextOwners& forBaseline, const Save& baseline, NextOwners& forFigure,
                     const Save& figure) {
    OwnerFields baselineOwner;
    OwnerFields figureOwner;
    const auto prepare = [&] {
        baselineOwner = forBaseline.next();
        figureOwner = forFigure.next();
    };
    prepare();
    return sideBySide(
        kRuns, [&] { baseline(baselineOwner); }, [&] { figure(figureOwner); }, prepare);
}

// The same saves on a file and on a server, over the server's local socket:
// what the round trips of a save cost.
void compareServerSave(CardStore& file, const QString& server) {
    CardStore db(server);
    db.setOperator(QStringLiteral("admin"));
    fillDatabase(db);
    NextOwners onFile(file);
    NextOwners onServer(db);
    report(QStringLiteral("owner save on a server"), QStringLiteral("the same save on a file"),
           sideBySideSaves(
               onFile, [&](const OwnerFields& owner) { save(file, owner); }, onServer,
               [&](const OwnerFields& owner) { save(db, owner); }));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (printedHeader(app.arguments()))
        return 0;
    QTemporaryDir dir;
    CardStore db(dir.filePath(QStringLiteral("owners.db")));
    db.setOperator(QStringLiteral("admin"));
    fillDatabase(db);

    // Every save with the log adds a row.
    NextOwners owners(db);
    const int logBefore = db.count(QStringLiteral("changelog"));
    report(QStringLiteral("owner save with its change-log row"),
           QStringLiteral("the same save without the log"),
           sideBySideSaves(
               owners, [&](const OwnerFields& owner) { saveWithoutLog(db, owner); }, owners,
               [&](const OwnerFields& owner) { save(db, owner); }));
    if (db.count(QStringLiteral("changelog")) - logBefore != kRuns)
        qFatal("a save left no change-log row");
    if (const QString server = emptiedBenchServer(); !server.isEmpty())
        compareServerSave(db, server);
    return 0;
}
