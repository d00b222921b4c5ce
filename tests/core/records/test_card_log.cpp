#include "core/base/clock.h"
#include "core/cards/blacklist_cards.h"
#include "core/cards/clear_card.h"
#include "core/cards/property_card.h"
#include "core/records/card_log.h"
#include "support/card_test_support.h"

#include <QTest>

using namespace corvanta;
using namespace corvanta::test;

Q_DECLARE_METATYPE(CardImage)

namespace {

// The log the filters are tried on, oldest first. Rows 4 and 5 were written
// with the clock set back: the log is in the order it was written all the
// same.
const QList<CardLogEntry>& sampleLog() {
    static const QList<CardLogEntry> entries{
        {"2014-07-28 23:59:59", "admin", "制作业主卡", "业主卡", "1234", "", "0", "校验通过"},
        {"2014-07-29 00:00:00", "O'Brien", "读卡", "业主卡", "1234", "", "0", ""},
        {"2014-07-30 23:59:59", "O'Brien", "制作业主卡", "业主卡", "12345", "", "2", "未校验"},
        {"2014-07-31 00:00:00", "admin", "制作设置卡", "设置卡", "65534", "12", "0", "校验通过"},
        {"2014-07-29 12:00:00", "O", "制作清零卡", "清零卡", "65500", "", "0", "校验通过"},
    };
    return entries;
}

CardSettings community258() {
    CardSettings info;
    info.communityNumber = QStringLiteral("258");
    return info;
}

} // namespace

class TestCardLog : public QObject {
    Q_OBJECT

    std::unique_ptr<CardDatabase> m_store;

    CardStore& db() { return m_store->db(); }

    // The numbers (1 the oldest) of the sample rows the filter passes; the
    // store names its desk in each.
    QList<int> passing(const CardLogFilter& filter) {
        QList<int> numbers;
        for (const CardLogEntry& entry : LoadCardLog(db(), filter)) {
            for (int i = 0; i < sampleLog().size(); ++i) {
                CardLogEntry sample = sampleLog()[i];
                sample.desk = db().desk();
                if (CardLogFields(sample) == CardLogFields(entry))
                    numbers << i + 1;
            }
        }
        return numbers;
    }

private slots:
    void init() {
        m_store = std::make_unique<CardDatabase>();
        for (const CardLogEntry& entry : sampleLog())
            AppendCardLog(db(), entry);
    }
    void cleanup() { Clock::reset(); }

    // Card number and operator match whole values; the dates take whole days,
    // the last one included; the filters given must all hold. Newest first
    // means the last written first, whatever the clock said.
    void filterPassesTheRowsItNames_data() {
        QTest::addColumn<QString>("cardNo");
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QList<int>>("rows");
        const QDate none;
        QTest::newRow("nothing") << ""
                                 << "" << none << none << QList<int>{5, 4, 3, 2, 1};
        QTest::newRow("card number") << "1234"
                                     << "" << none << none << QList<int>{2, 1};
        QTest::newRow("card number, fixed card") << "65534"
                                                 << "" << none << none << QList<int>{4};
        QTest::newRow("card number with leading zeros") << "001234"
                                                        << "" << none << none << QList<int>{2, 1};
        QTest::newRow("operator with a quote") << ""
                                               << "O'Brien" << none << none << QList<int>{3, 2};
        QTest::newRow("operator, no prefix match") << ""
                                                   << "O" << none << none << QList<int>{5};
        QTest::newRow("operator, quote alone") << ""
                                               << "'" << none << none << QList<int>{};
        QTest::newRow("operator, blanks are part of the name")
            << ""
            << "admin " << none << none << QList<int>{};
        QTest::newRow("from, start of day")
            << ""
            << "" << QDate(2014, 7, 29) << none << QList<int>{5, 4, 3, 2};
        QTest::newRow("to, whole last day")
            << ""
            << "" << none << QDate(2014, 7, 30) << QList<int>{5, 3, 2, 1};
        QTest::newRow("to, day before") << ""
                                        << "" << none << QDate(2014, 7, 28) << QList<int>{1};
        QTest::newRow("one day") << ""
                                 << "" << QDate(2014, 7, 29) << QDate(2014, 7, 29)
                                 << QList<int>{5, 2};
        QTest::newRow("to, the last day there is")
            << ""
            << "" << QDate(2014, 7, 30) << QDate(9999, 12, 31) << QList<int>{4, 3};
        QTest::newRow("range past the log")
            << ""
            << "" << QDate(2014, 8, 1) << QDate(2014, 8, 9) << QList<int>{};
        QTest::newRow("range the wrong way round")
            << ""
            << "" << QDate(2014, 7, 31) << QDate(2014, 7, 28) << QList<int>{};
        QTest::newRow("card and operator") << "1234"
                                           << "O'Brien" << none << none << QList<int>{2};
        QTest::newRow("all four") << "1234"
                                  << "admin" << QDate(2014, 7, 28) << QDate(2014, 7, 28)
                                  << QList<int>{1};
        QTest::newRow("all four, no row")
            << "1234"
            << "admin" << QDate(2014, 7, 29) << QDate(2014, 7, 31) << QList<int>{};
    }
    void filterPassesTheRowsItNames() {
        QFETCH(QString, cardNo);
        QFETCH(QString, operatorName);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QList<int>, rows);
        QCOMPARE(passing({cardNo, operatorName, from, to}), rows);
    }

    // The row names the card as the image carries it, in the encoder's order
    // or as read back from the card; a device only for the cards made for one
    // controller.
    void entryDescribesTheCard_data() {
        QTest::addColumn<CardImage>("image");
        QTest::addColumn<QStringList>("card"); // type, number, device
        const CardSettings info = community258();
        const CardImage ownerBlacklist = BuildOwnerBlacklistImage(info, "200", {"5", "300"});
        QTest::newRow("owner blacklist")
            << ownerBlacklist << QStringList{"黑名单卡", "65444", "200"};
        QTest::newRow("owner blacklist, as read")
            << AsReadBack(ownerBlacklist) << QStringList{"黑名单卡", "65444", "200"};
        QTest::newRow("property blacklist") << BuildPropertyBlacklistImage(info, {"65001"})
                                            << QStringList{"物业黑名单卡", "65445", ""};
        QTest::newRow("property card, as read")
            << AsReadBack(BuildPropertyImage(info, "65300")) << QStringList{"物业卡", "65300", ""};
        QTest::newRow("clear") << BuildClearImage(info, {true, false, false, false, false})
                               << QStringList{"清零卡", "65500", ""};
        // A blank card's first block: no type this desk knows.
        CardImage blank;
        blank[0] = QString(32, u'0');
        QTest::newRow("blank card") << blank << QStringList{"未知卡", "0", ""};
        // A read that got nothing of the first block.
        QTest::newRow("nothing read") << CardImage() << QStringList{"", "", ""};
    }
    void entryDescribesTheCard() {
        QFETCH(CardImage, image);
        QFETCH(QStringList, card);
        Clock::setFixed(QDateTime(QDate(2014, 7, 30), QTime(8, 5, 9)));
        const CardLogEntry entry =
            CardLogEntryFor(CardCommandLogName(CardCommand::ReadCard), "O'Brien", image, 4, "");
        QCOMPARE(CardLogFields(entry), (QStringList{"2014-07-30 08:05:09", "O'Brien", "读卡"} +
                                        card + QStringList{"4", "", "", ""}));
    }

    // What a row keeps comes back as it was written, whatever it holds.
    void rowsComeBackAsWritten() {
        CardLogEntry odd{"2014-08-01 00:00:00",
                         "Robert'); DROP TABLE cardlog;--",
                         "复制卡（读取源卡）",
                         "未知卡",
                         "0",
                         "",
                         "4",
                         "校验失败：无法读回"};
        odd.desk = db().desk();
        AppendCardLog(db(), odd);
        const QList<CardLogEntry> log = LoadCardLog(db(), {{}, odd.operatorName, {}, {}});
        QCOMPARE(log.size(), 1);
        QCOMPARE(CardLogFields(log.first()), CardLogFields(odd));
        QCOMPARE(LoadCardLog(db()).size(), sampleLog().size() + 1);
    }

    // The last write to the card decides: one that began and never ended,
    // failed, or did not read back as written leaves it unfinished. Reads
    // change nothing, nor writes to other cards.
    void lastWriteToTheCardDecides_data() {
        QTest::addColumn<QStringList>("commands"); // serial:what, oldest first
        QTest::addColumn<bool>("unfinished");
        QTest::newRow("no write logged") << QStringList{} << false;
        QTest::newRow("begun, never ended") << QStringList{"A:begun"} << true;
        QTest::newRow("written") << QStringList{"A:0/未校验"} << false;
        QTest::newRow("written and checked") << QStringList{"A:0/校验通过"} << false;
        QTest::newRow("a block failed") << QStringList{"A:4/未校验"} << true;
        QTest::newRow("did not read back as written")
            << QStringList{"A:0/校验失败：读回内容不一致"} << true;
        QTest::newRow("could not be read back") << QStringList{"A:0/校验失败：无法读回"} << true;
        QTest::newRow("written, then begun again")
            << QStringList{"A:0/校验通过", "A:begun"} << true;
        QTest::newRow("begun, then read") << QStringList{"A:begun", "A:read", "A:read"} << true;
        QTest::newRow("failed, then written") << QStringList{"A:4/未校验", "A:0/未校验"} << false;
        QTest::newRow("another card begun") << QStringList{"A:0/未校验", "B:begun"} << false;
    }
    void lastWriteToTheCardDecides() {
        QFETCH(QStringList, commands);
        QFETCH(bool, unfinished);
        const CardImage image = BuildClearImage(community258(), {true, true, true, true, true});
        const QString command = CardCommandLogName(CardCommand::ClearCard);
        for (const QString& done : commands) {
            const QString serial = done.section(':', 0, 0) == u"A" ? "1A2B3C4D" : "99887766";
            const QString what = done.section(':', 1);
            if (what == u"read") {
                AppendCardLog(db(), CardLogEntryFor(CardCommandLogName(CardCommand::ReadCard),
                                                    "admin", image, 0, "", serial));
                continue;
            }
            const QString row =
                AppendCardLog(db(), WriteStartedEntry(command, "admin", image, serial));
            if (what != u"begun")
                EndCardLog(db(), row,
                           CardLogEntryFor(command, "admin", image, what.section('/', 0, 0).toInt(),
                                           what.section('/', 1), serial));
        }
        QCOMPARE(LastWriteUnfinished(db(), "1A2B3C4D"), unfinished);
        // A read that got no serial number names no card.
        QVERIFY(!LastWriteUnfinished(db(), ""));
    }

    // A write's row is there, unfinished, from when it found the card; its
    // end completes that same row. An end whose row was never stored, or is
    // gone, is added.
    void writeRowIsCompletedWhenItEnds_data() {
        QTest::addColumn<bool>("begun");
        QTest::addColumn<QString>("rowId"); // empty: the id the begun row got
        QTest::newRow("begun") << true << "";
        QTest::newRow("never stored") << false << "";
        QTest::newRow("row gone") << false << "999";
    }
    void writeRowIsCompletedWhenItEnds() {
        QFETCH(bool, begun);
        QFETCH(QString, rowId);
        Clock::setFixed(QDateTime(QDate(2014, 8, 2), QTime(9, 0, 0)));
        const CardImage image = BuildClearImage(community258(), {true, true, true, true, true});
        const int before = LoadCardLog(db()).size();
        if (begun) {
            rowId =
                AppendCardLog(db(), WriteStartedEntry("制作清零卡", "admin", image, "0A0B0C0D"));
            const CardLogEntry started = LoadCardLog(db()).first();
            QCOMPARE(CardLogFields(started).mid(2),
                     (QStringList{"制作清零卡", "清零卡", "65500", "", "", "写卡未完成", "0A0B0C0D",
                                  db().desk()}));
            QCOMPARE(started.serial, QStringLiteral("0A0B0C0D"));
        }
        Clock::setFixed(QDateTime(QDate(2014, 8, 2), QTime(9, 0, 3)));
        EndCardLog(db(), rowId,
                   CardLogEntryFor("制作清零卡", "admin", image, 4, "未校验", "0A0B0C0D"));
        const QList<CardLogEntry> log = LoadCardLog(db());
        QCOMPARE(log.size(), before + 1);
        QCOMPARE(CardLogFields(log.first()),
                 (QStringList{begun ? "2014-08-02 09:00:00" : "2014-08-02 09:00:03", "admin",
                              "制作清零卡", "清零卡", "65500", "", "4", "未校验", "0A0B0C0D",
                              db().desk()}));
    }

    // A new row names the desk that wrote it, whatever the entry says, and
    // the card that answered by its serial number.
    void newRowsNameDeskAndCard_data() {
        QTest::addColumn<QString>("desk");
        QTest::addColumn<QString>("serial");
        QTest::newRow("front desk") << "前台"
                                    << "1A2B3C4D";
        QTest::newRow("desk with blanks") << " 后台 2 "
                                          << "0000FFFF";
        QTest::newRow("no card answered") << "前台"
                                          << "";
    }
    void newRowsNameDeskAndCard() {
        QFETCH(QString, desk);
        QFETCH(QString, serial);
        db().setDesk(desk);
        const CardImage image = BuildClearImage(community258(), {true, true, true, true, true});
        CardLogEntry entry = CardLogEntryFor("制作清零卡", "admin", image, 0, "未校验", serial);
        entry.desk = QStringLiteral("别处");
        AppendCardLog(db(), entry);
        const CardLogEntry stored = LoadCardLog(db()).first();
        QCOMPARE(stored.desk, desk);
        QCOMPARE(stored.serial, serial);
        QCOMPARE(CardLogFields(stored).mid(CardLogCaptions().indexOf("工作站"), 1),
                 QStringList{desk});
        QCOMPARE(CardLogFields(stored).mid(CardLogCaptions().indexOf("卡片序列号"), 1),
                 QStringList{serial});
    }
};

QTEST_MAIN(TestCardLog)
#include "test_card_log.moc"
