/*
 * Tests the main window's operator switch against a fresh database holding two accounts, with a
 * blank card at a simulated reader and a reader transport that waits on a semaphore. Each test
 * clicks switchOperatorButton and checks the login prompt, the open dialogs, the message boxes
 * shown and LoginUserName. The semaphore lets one test hold a card write in progress, so the
 * switch is refused until the card finishes. init builds this state before every test; cleanup
 * frees the semaphore, waits for the card runner, and destroys the window before the database
 * closes.
 */
#include "core/desk/login_session.h"
#include "core/reader/card_image.h"
#include "core/reader/codecs.h"
#include "core/store/tables/accounts.h"
#include "core/store/tables/change_log_table.h"
#include "core/store/tables/owner_table.h"
#include "gui/card_runner/card_runner.h"
#include "gui/login/login_window.h"
#include "gui/main_window/main_window.h"
#include "gui/widgets/chinese_texts.h"
#include "gui/widgets/message_box.h"
#include "support/card_wait.h"
#include "support/database_fixture.h"
#include "support/gated_reader.h"
#include "support/login_window.h"
#include "support/widget_driver.h"
#include "support/window_shots.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace corvanta;
using namespace corvanta::test;
using readersim::MifareCard;
using readersim::ReaderModel;

// "切换操作员" hands the desk to the next operator without a restart.
class TestSwitchOperator : public QObject {
    Q_OBJECT

private slots:
    // Answering is switched on so that message boxes return without a person; openWindowKeptOnNo
    // picks a "no" for one box with setNextAnswer.
    void init() {
        useChineseTexts();
        MessageBox::setAnswering(true);
        CardStore& db = m_fixture.freshDatabase();
        Accounts accounts(db);
        accounts.create(QStringLiteral("admin"), QStringLiteral("secret"), QStringLiteral("1"));
        accounts.create(QStringLiteral("李四"), QStringLiteral("pw4"), QStringLiteral("0"));
        LoginUserName = QStringLiteral("admin");
        // The session starts as admin both in LoginUserName and in the database, so a change log
        // entry naming 李四 can only come from the switch.
        db.setOperator(LoginUserName);
        m_fixture.addOwner(QStringLiteral("1"));
        db.update(QStringLiteral("config"), QStringLiteral("id"), QStringLiteral("1"),
                  {{QStringLiteral("ComPort"), QStringLiteral("COM3")},
                   {QStringLiteral("sSec"), QStringLiteral("1")},
                   {QStringLiteral("eSec"), QStringLiteral("4")}});
        m_model = ReaderModel();
        // The single blank card gives refusedWhileACardIsWritten a card to write.
        m_model.placeCard(MifareCard::blank(QByteArray::fromHex("1A2B3C4D")));
        // Every card waits at the reader until the test lets it go.
        m_window = std::make_unique<MainWindow>(db, nullptr, [this] {
            // Every transport the window builds shares m_model and m_gate, so each one blocks on
            // the same semaphore until a test releases it.
            return std::unique_ptr<ReaderTransport>(new GatedTransport(m_model, &m_gate));
        });
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() {
        m_gate.release(10); // a card still at the reader ends before the window goes
        // Waiting for the card runner before the reset keeps a card from still running while the
        // window is destroyed.
        QVERIFY(waitForTheCard(m_window->cardRunner()));
        m_window.reset();
        // Drains the permits left over from the release, so the next test's gate starts at zero
        // and its cards block again.
        m_gate.tryAcquire(m_gate.available());
        m_fixture.close();
        // Drops any boxes still recorded, so none are counted by the next test.
        MessageBox::takeShown();
        MessageBox::setAnswering(false);
    }

    // One row with a child dialog showing and one with it hidden.
    void nextOperatorTakesOver_data() {
        QTest::addColumn<bool>("windowOpen");
        QTest::newRow("no window open") << false;
        QTest::newRow("a window open") << true;
    }
    void nextOperatorTakesOver() {
        QFETCH(bool, windowOpen);
        // The dialog is a child of the main window. In the hidden row the switch has nothing to
        // close, so no question box is expected.
        auto* open = new QDialog(m_window.get());
        if (windowOpen)
            open->show();
        // Clears earlier boxes, so the count checked below holds only what the switch itself
        // showed.
        MessageBox::takeShown();
        bool asked = false;
        logInWhenAsked(QStringLiteral("李四"), QStringLiteral("pw4"), &asked,
                       QStringLiteral("switch-operator-login"));
        clickNamed(m_window.get(), QStringLiteral("switchOperatorButton"));
        QVERIFY(asked);
        QVERIFY(m_window->isVisible());
        QVERIFY(!open->isVisible());
        // One box, the question about closing windows, appears only when a dialog was visible.
        QCOMPARE(MessageBox::takeShown().size(), windowOpen ? 1 : 0);
        QCOMPARE(namedChild<QLabel>(m_window.get(), QStringLiteral("loginuserp1"))->text(),
                 QStringLiteral("登录用户: 李四"));
        QCOMPARE(LoginUserName, QStringLiteral("李四"));

        // A change made after the switch must be logged under the new operator; the first record
        // returned is expected to name 李四.
        m_fixture.db().update(owner_columns::kTable, owner_columns::kCardNo, QStringLiteral("1"),
                              {{owner_columns::kName, QStringLiteral("新名")}});
        const QList<ChangeLogEntry> log = changeLogRecords(m_fixture.db(), {});
        QVERIFY(!log.isEmpty());
        QCOMPARE(log.first().operatorName, QStringLiteral("李四"));
        saveWindowShot(m_window.get(), QStringLiteral("switch-operator-main"));
    }

    // "否" to the question leaves every window and the operator as they were.
    void openWindowKeptOnNo() {
        auto* open = new QDialog(m_window.get());
        open->show();
        MessageBox::setNextAnswer(false);
        clickNamed(m_window.get(), QStringLiteral("switchOperatorButton"));
        QVERIFY(open->isVisible());
        QVERIFY(m_window->isVisible());
        QCOMPARE(MessageBox::takeShown().size(), 1);
        QCOMPARE(LoginUserName, QStringLiteral("admin"));
    }

    // A shift change in the middle of a write would hand the card's result
    // to the next operator: the desk says why it waits, and nothing changes.
    void refusedWhileACardIsWritten() {
        // The lambda builds the image from the community number as 4 hex digits followed by 28
        // 'F's, 32 characters in all. The write blocks at the gate, so the runner stays busy.
        QVERIFY(m_window->cardRunner().makeCard(
            CardCommand::TimedControlCard, [](const CardSettings& info) {
                return ImageWithFillerSlots(DecToHex(info.communityNumber, 4) + QString(28, u'F'));
            }));
        QVERIFY(m_window->cardRunner().isBusy());
        bool asked = false;
        logInWhenAsked(QStringLiteral("李四"), QStringLiteral("pw4"), &asked);
        clickNamed(m_window.get(), QStringLiteral("switchOperatorButton"));
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QStringLiteral("正在写卡，写卡完成后才能切换操作员。"));
        QVERIFY(m_window->isVisible());
        // The login window never appeared, so the refusal comes before any prompt.
        QVERIFY(!shownLogin());
        QCOMPARE(LoginUserName, QStringLiteral("admin"));

        // One permit lets the pending card finish, after which the same click must bring up the
        // login.
        m_gate.release();
        QVERIFY(waitForTheCard(m_window->cardRunner()));
        // Discards the boxes shown when the card finished.
        MessageBox::takeShown();
        clickNamed(m_window.get(), QStringLiteral("switchOperatorButton"));
        QVERIFY(asked);
        QCOMPARE(LoginUserName, QStringLiteral("李四"));
    }

private:
    // Declared before m_window, so members are destroyed in reverse order and the window goes
    // before the gate and the model its transports use.
    ReaderModel m_model;
    QSemaphore m_gate;
    DatabaseFixture m_fixture;
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(TestSwitchOperator)
#include "test_switch_operator.moc"
