/*
 * Tests CardRunner, which runs card commands on reader transports made by a factory, disables its
 * card controls while busy and shows each result in a box. init builds a fresh card database, a
 * simulated reader holding a blank card, and a window holding a progress bar and one button
 * registered as a card control. When m_gated is set, each transport waits on m_gate, so a test can
 * look at the busy state before releasing the transfer. The tests cover commands refused before
 * any transport exists, reads, read-back checks and their log rows, storing the card's state only
 * for a good card, and a close that waits for the card.
 */
#include "core/cards/card_refusal.h"
#include "core/reader/codecs.h"
#include "core/records/card_log.h"
#include "core/store/engine/store_error.h"
#include "gui/card_runner/card_runner.h"
#include "gui/widgets/message_box.h"
#include "support/card_test_support.h"
#include "support/card_wait.h"
#include "support/gated_reader.h"
#include "support/shown_boxes.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace corvanta;
using namespace corvanta::test;
using readersim::MifareCard;
using readersim::ReaderModel;

namespace {

// Caption and text joined with " | ", the form every expected box string below uses.
QStringList takeBoxes() {
    return takeShownBoxes(QStringLiteral(" | "));
}

} // namespace

// The runner's side of every card command: what it disables, what it shows,
// and when the window may close.
class TestCardRunner : public QObject {
    Q_OBJECT

    std::unique_ptr<CardDatabase> m_card;
    // The simulated reader: tests place or remove its card, plant faults and read back its blocks,
    // frames and done signals.
    ReaderModel m_model;
    // Held by gated transports; each release lets one waiting transfer go on.
    QSemaphore m_gate;
    // Read by the factory when a transport is made, so it must be set before makeCard or readCard.
    bool m_gated = false;
    // Counts factory calls; 0 proves a refused command never reached the reader, 1 that a command
    // used exactly one transport.
    int m_transportsMade = 0;
    // Owns the gauge, the button and the runner, so resetting it in cleanup deletes all three.
    std::unique_ptr<QWidget> m_window;
    QProgressBar* m_gauge = nullptr;
    QPushButton* m_button = nullptr;
    CardRunner* m_runner = nullptr;

    TransportFactory factory() {
        // Each call makes a new transport on the shared model, gated only while m_gated is set.
        return [this]() -> std::unique_ptr<ReaderTransport> {
            ++m_transportsMade;
            return std::make_unique<GatedTransport>(m_model, m_gated ? &m_gate : nullptr);
        };
    }

    static CardImage slot0Image(const CardSettings& info) {
        // Image built from the community number, four digits via DecToHex, followed by Fs(28).
        return ImageWithFillerSlots(DecToHex(info.communityNumber, 4) + Fs(28));
    }

private slots:
    void init() {
        MessageBox::setAnswering(true);
        // One test object serves all test functions, so init rebuilds every piece of state instead
        // of relying on construction.
        m_card = std::make_unique<CardDatabase>(QStringLiteral("258"));
        // COM3 is the port the read test sees in its first line; failuresBeforeThePort overwrites
        // sSec to reach a failure.
        m_card->db().update("config", "id", "1",
                            {{"ComPort", "COM3"}, {"sSec", "1"}, {"eSec", "4"}});
        // A fresh model drops any card, faults or frames a previous test left behind.
        m_model = ReaderModel();
        m_model.placeCard(MifareCard::blank(QByteArray::fromHex("1A2B3C4D")));
        m_gated = false;
        m_transportsMade = 0;
        m_window = std::make_unique<QWidget>();
        m_gauge = new QProgressBar(m_window.get());
        m_gauge->setRange(0, 100);
        m_button = new QPushButton(QStringLiteral("card"), m_window.get());
        auto* layout = new QVBoxLayout(m_window.get());
        layout->addWidget(m_gauge);
        layout->addWidget(m_button);
        // Parented to the window, so the runner dies with m_window.
        m_runner = new CardRunner(m_card->db(), m_window.get(), m_gauge, factory());
        m_runner->addCardControl(m_button);
        m_window->show();
    }
    void cleanup() {
        // The release must come before the reset: deleting the window while a transfer is held
        // would leave it waiting.
        m_gate.release(10); // a transfer still at the gate ends before the window goes
        m_window.reset();
        // Drains leftover permits so the next test's gate starts at zero and really holds.
        m_gate.tryAcquire(m_gate.available());
        m_card.reset();
        MessageBox::setAnswering(false);
    }

    // While the card is in the works its commands wait; afterwards the result
    // is shown from the command's row, then the command hears it.
    void makeCardShowsTheResultOfItsRow_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("cardOnReader");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("owner card made") << int(CardCommand::OwnerCard) << true << "制卡提示"
                                         << "业主卡制作成功！";
        QTest::newRow("clear card, no card") << int(CardCommand::ClearCard) << false << "提示"
                                             << "没有检测到IC卡！";
    }
    void makeCardShowsTheResultOfItsRow() {
        QFETCH(int, command);
        QFETCH(bool, cardOnReader);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        if (!cardOnReader)
            m_model.removeCard();
        // Gated so the command is still running while the busy checks below are made.
        m_gated = true;
        QList<int> heard;
        // The callback records the result together with the number of boxes already shown; a 1
        // there proves the box came before the callback.
        QVERIFY(m_runner->makeCard(CardCommand(command), slot0Image, [&](int result) {
            // The box came first.
            heard << result << int(MessageBox::takeShown().size());
        }));
        QVERIFY(m_runner->isBusy());
        QVERIFY(!m_button->isEnabled());
        // A second command is refused while the first is in the works.
        QVERIFY(!m_runner->readCard({}, {}));
        m_gate.release();
        QTRY_VERIFY_WITH_TIMEOUT(!heard.isEmpty(), 20000);
        QCOMPARE(heard, (QList<int>{cardOnReader ? int(TransferOk) : int(NoCard), 1}));
        QVERIFY(m_button->isEnabled());
        // Without a card the run stops with the gauge at 50; a made card reaches 100.
        QCOMPARE(m_gauge->value(), cardOnReader ? 100 : 50);
        QCOMPARE(m_transportsMade, 1);
    }

    void resultBoxCarriesTheCommandsWords() {
        QVERIFY(m_runner->makeCard(CardCommand::TimedControlCard, slot0Image));
        QVERIFY(waitForTheCard(*m_runner));
        QCOMPARE(takeBoxes(), QStringList{"制卡提示 | 楼层定时管控卡制作成功！"});
        QCOMPARE(QString::fromLatin1(m_model.card()->block(4).toHex().toUpper()),
                 QStringLiteral("0201") + Fs(28));
    }

    // Nothing reaches the reader when the command cannot be made.
    void failuresBeforeThePort_data() {
        QTest::addColumn<QString>("sector");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("caption");
        QTest::newRow("refused card") << "1"
                                      << "不能制卡"
                                      << "制卡提示";
        QTest::newRow("sector not a number") << "one"
                                             << ""
                                             << "错误";
    }
    void failuresBeforeThePort() {
        QFETCH(QString, sector);
        QFETCH(QString, refusal);
        QFETCH(QString, caption);
        // Row one leaves sSec valid and the image builder throws the refusal; row two lets the
        // builder succeed, so its 错误 box comes from the non-numeric sSec.
        m_card->db().update("config", "id", "1", {{"sSec", sector}});
        bool done = false;
        const bool started = m_runner->makeCard(
            CardCommand::SettingCard,
            [&](const CardSettings& info) -> CardImage {
                if (!refusal.isEmpty())
                    throw CardRefusal(refusal);
                return slot0Image(info);
            },
            [&](int) { done = true; });
        QVERIFY(!started);
        QVERIFY(!m_runner->isBusy());
        QVERIFY(m_button->isEnabled());
        const QStringList boxes = takeBoxes();
        QCOMPARE(boxes.size(), 1);
        // With an empty refusal this only checks the caption, since the error text is not fixed.
        QVERIFY2(boxes.first().startsWith(caption + " | " + refusal), qPrintable(boxes.first()));
        QVERIFY(!done);
        // No transport was made and the model saw no frames: the failure happened before the port
        // was opened.
        QCOMPARE(m_transportsMade, 0);
        QVERIFY(m_model.frames().isEmpty());
    }

    void readHandsOverLinesThenImage() {
        QStringList heard;
        // Two callbacks: each progress line as it comes, then the reading; no box is shown for a
        // read.
        QVERIFY(m_runner->readCard(
            [&](const QString& line) { heard << line; },
            [&](const CardReading& info) { heard << QString::number(info.result); }));
        QTRY_COMPARE_WITH_TIMEOUT(heard.size(), 2, 20000);
        QCOMPARE(heard, (QStringList{"串口【3】打开成功", "0"}));
        QVERIFY(MessageBox::takeShown().isEmpty());
        QVERIFY(m_button->isEnabled());
    }

    // A write the reader acknowledged is read back; a card that does not hold
    // what was written is its own outcome, logged with what the check found.
    void writtenCardIsReadBackAndCompared_data() {
        QTest::addColumn<bool>("verify");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("check");
        const QString made = QStringLiteral("制卡提示 | 业主卡制作成功！");
        const QString failed = QStringLiteral("制卡提示 | 写卡校验失败，请重新制卡！");
        QTest::newRow("holds what was written") << true << "" << made << "校验通过";
        QTest::newRow("a bit flipped in the first block")
            << true << "flip 4" << failed << "校验失败：读回内容不一致";
        QTest::newRow("a bit flipped in the last block")
            << true << "flip 14" << failed << "校验失败：读回内容不一致";
        QTest::newRow("read-back refused")
            << true << "no read reply" << failed << "校验失败：无法读回";
        QTest::newRow("check turned off, bit flipped") << false << "flip 4" << made << "未校验";
    }
    void writtenCardIsReadBackAndCompared() {
        QFETCH(bool, verify);
        QFETCH(QString, fault);
        QFETCH(QString, box);
        QFETCH(QString, check);
        // xkjy turns the read-back check on ("1") or off ("0").
        m_card->db().update("config", "id", "1", {{"xkjy", verify ? "1" : "0"}});
        // "flip N" makes the model flip a bit when block N is written; any other non-empty fault
        // makes the model give no reply to block reads.
        if (fault.startsWith("flip"))
            m_model.flipOnWrite(fault.mid(5).toInt());
        else if (!fault.isEmpty())
            m_model.addFault(readersim::ReplyFault::NoReply, readersim::ReplyCommand::ReadBlock);
        int result = -1;
        QVERIFY(m_runner->makeCard(CardCommand::OwnerCard, slot0Image,
                                   [&](int code) { result = code; }));
        QTRY_VERIFY_WITH_TIMEOUT(result >= 0, 20000);
        // The command result stays TransferOk even when the check fails: the failure is told in
        // the box and the log's check column.
        QCOMPARE(result, int(TransferOk));
        QCOMPARE(takeBoxes(), QStringList{box});
        // The reader signals done only for a card that is right.
        QCOMPARE(m_model.doneSignals(), box.contains("成功") ? 1 : 0);
        const QList<CardLogEntry> log = LoadCardLog(m_card->db());
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].result, QStringLiteral("0"));
        QCOMPARE(log[0].check, check);
    }

    // What a written card stands for is stored only for a card that read back
    // right, with its log row in the same transaction.
    void stateOfTheCardOnlyForAGoodCard_data() {
        QTest::addColumn<bool>("cardOnReader");
        QTest::addColumn<bool>("flip");
        QTest::addColumn<bool>("stored");
        QTest::newRow("good card") << true << false << true;
        QTest::newRow("card that reads back wrong") << true << true << false;
        QTest::newRow("no card") << false << false << false;
    }
    void stateOfTheCardOnlyForAGoodCard() {
        QFETCH(bool, cardOnReader);
        QFETCH(bool, flip);
        QFETCH(bool, stored);
        if (!cardOnReader)
            m_model.removeCard();
        if (flip)
            m_model.flipOnWrite(6);
        int storeCalls = 0;
        // The fifth argument is a store step paired with the prefix of its error box; the step
        // runs only for a card that read back right.
        QVERIFY(m_runner->makeCard(CardCommand::BlacklistCard, slot0Image, {}, nullptr,
                                   {[&] {
                                        ++storeCalls;
                                        m_card->db().append("hmd", {{"卡号", "7"}});
                                    },
                                    QStringLiteral("未保存：")}));
        QVERIFY(waitForTheCard(*m_runner));
        // Neither a flipped card nor a missing card runs the store step, yet each still gets
        // exactly one log row and one box.
        QCOMPARE(storeCalls, stored ? 1 : 0);
        QCOMPARE(m_card->db().count("hmd"), stored ? 1 : 0);
        QCOMPARE(LoadCardLog(m_card->db()).size(), 1);
        QCOMPARE(takeBoxes().size(), 1);
    }

    // A state that cannot be stored rolls back as a whole; the operator hears
    // it instead of a success, and the card stays on record.
    void failedStateKeepsTheLogRow() {
        // The store step writes a row and then throws, so that row must be rolled back while the
        // log row stays.
        QVERIFY(m_runner->makeCard(CardCommand::BlacklistCard, slot0Image, {}, nullptr,
                                   {[&] {
                                        m_card->db().append("hmd", {{"卡号", "7"}});
                                        throw StoreError(QStringLiteral("planted failure"));
                                    },
                                    QStringLiteral("黑名单卡已写入，但未能保存：")}));
        QVERIFY(waitForTheCard(*m_runner));
        // The box is the given prefix followed by the thrown error's message.
        QCOMPARE(takeBoxes(), QStringList{"错误 | 黑名单卡已写入，但未能保存：planted failure"});
        QCOMPARE(m_card->db().count("hmd"), 0);
        const QList<CardLogEntry> log = LoadCardLog(m_card->db());
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].command, QStringLiteral("制作黑名单卡"));
    }

    // Nor is a lost log row passed over: the one box says both.
    void failedStateAndLogAreBothTold() {
        // Without the log table the log row cannot be written either, and the hmd row from the
        // same transaction is rolled back with it.
        m_card->db().exec(QStringLiteral("DROP TABLE cardlog"));
        QVERIFY(m_runner->makeCard(CardCommand::BlacklistCard, slot0Image, {}, nullptr,
                                   {[&] {
                                        m_card->db().append("hmd", {{"卡号", "7"}});
                                    },
                                    QStringLiteral("黑名单卡已写入，但未能保存：")}));
        QVERIFY(waitForTheCard(*m_runner));
        const QStringList boxes = takeBoxes();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].startsWith(QStringLiteral("错误 | 黑名单卡已写入，但未能保存：")),
                 qPrintable(boxes[0]));
        // The log failure follows on a new line in the same box instead of a second box.
        QVERIFY2(boxes[0].contains(QStringLiteral("\n制卡记录也未能保存：")), qPrintable(boxes[0]));
        QCOMPARE(m_card->db().count("hmd"), 0);
    }

    // A close during a write waits for the card: the window goes once the
    // result has been shown.
    void closingWaitsForTheCard() {
        m_gated = true;
        QVERIFY(m_runner->makeCard(CardCommand::OwnerCard, slot0Image));
        // close() returns false while the runner is busy and the window stays up.
        QVERIFY(!m_window->close());
        QVERIFY(m_window->isVisible());
        m_gate.release();
        // Once released, the window closes on its own after the result box, without another close
        // call.
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->isVisible(), 20000);
        QCOMPARE(MessageBox::takeShown().size(), 1);
        QCOMPARE(m_model.doneSignals(), 1);
        // Closed when idle, the window goes at once.
        m_window->show();
        QVERIFY(m_window->close());
    }
};

QTEST_MAIN(TestCardRunner)
#include "test_card_runner.moc"
