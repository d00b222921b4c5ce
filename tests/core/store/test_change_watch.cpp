#include "core/store/tables/card_log_table.h"
#include "core/store/tables/card_store.h"
#include "core/store/tables/change_watch.h"
#include "core/store/tables/owner_table.h"
#include "support/database_fixture.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace corvanta;

// What a desk learns of another desk's card log: the log is named when a row
// is added and when a row being written is finished, and not for a change
// that leaves the log as it was.
class TestChangeWatch : public QObject {
    Q_OBJECT

private slots:
    void init() {
        CardStore& db = m_fixture.freshDatabase();
        m_other = std::make_unique<CardStore>(db.filePath());
        QVERIFY2(m_other->isOpen(), qPrintable(m_other->openError()));
        m_other->setDesk(QStringLiteral("门岗"));
        m_watch = std::make_unique<ChangeWatch>(db);
    }
    void cleanup() {
        m_watch.reset();
        m_other.reset();
        m_fixture.close();
    }

    void theCardLogIsNamedWhenItMoves() {
        CardLogRecord record;
        record.time = QStringLiteral("2026-03-04 05:06:07");
        record.command = QStringLiteral("制作业主卡");
        record.cardNo = QStringLiteral("9001");
        const QString id = appendCardLogRecord(*m_other, record);
        QVERIFY(toldCardLog());

        completeCardLogRecord(*m_other, id, QStringLiteral("0"), QStringLiteral("校验通过"));
        QVERIFY(toldCardLog());

        addOwner(*m_other, QStringLiteral("7"));
        QVERIFY(!toldCardLog());
    }

private:
    // Whether the next change the watch tells names the card log.
    bool toldCardLog() {
        QSignalSpy told(m_watch.get(), &ChangeWatch::changed);
        if (!told.wait(5000))
            return false;
        return told.first().first().value<StoreChanges>().touches(card_log_columns::kTable);
    }

    DatabaseFixture m_fixture;
    std::unique_ptr<CardStore> m_other;
    std::unique_ptr<ChangeWatch> m_watch;
};

QTEST_GUILESS_MAIN(TestChangeWatch)
#include "test_change_watch.moc"
