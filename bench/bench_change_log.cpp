// An owner save at 20,000 owners with a change log of as many rows: the save
// as the owner windows make it, its row in the change log included, against
// the same save's statements without the log (the save as it was before the
// log: the shared-number check and the update, in one transaction).
#include "bench/bench_support.h"
#include "core/records/owner_rules.h"
#include "core/records/shared_card_numbers.h"
#include "core/store/tdm4.h"

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace corvanta;
using namespace corvanta::bench;

namespace {

constexpr int kOwners = 20000;
constexpr int kRuns = 201;

void fillDatabase(TDM4& db) {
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
void saveWithoutLog(TDM4& db, const OwnerFields& owner) {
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

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("--header"))) {
        header();
        return 0;
    }
    QTemporaryDir dir;
    TDM4 db(dir.filePath(QStringLiteral("owners.db")));
    db.setOperator(QStringLiteral("admin"));
    fillDatabase(db);

    // Every save changes the name, so that every save with the log adds a row.
    int saves = 0;
    const auto nextOwner = [&](int card) {
        OwnerFields owner = *loadOwner(db, QString::number(card));
        owner.name = QStringLiteral("业主%1-%2").arg(card).arg(++saves);
        return owner;
    };
    int card = 0;
    OwnerFields forBaseline;
    OwnerFields forFigure;
    const auto prepare = [&] {
        card = card % kOwners + 1;
        forBaseline = nextOwner(card);
        forFigure = nextOwner(card % kOwners + 1);
    };
    prepare();
    const int logBefore = db.count(QStringLiteral("changelog"));
    report(QStringLiteral("owner save with its change-log row"),
           QStringLiteral("the same save without the log"),
           sideBySide(
               kRuns, [&] { saveWithoutLog(db, forBaseline); },
               [&] {
                   if (modifyOwner(db, forFigure) != OwnerSave::Saved)
                       qFatal("an owner save failed");
               },
               prepare));
    if (db.count(QStringLiteral("changelog")) - logBefore != kRuns)
        qFatal("a save left no change-log row");
    return 0;
}
