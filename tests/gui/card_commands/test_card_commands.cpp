#include "card_desk.h"
#include "core/cards/blacklist_cards.h"
#include "core/cards/card_description.h"
#include "core/cards/clear_card.h"
#include "core/cards/immediate_control_card.h"
#include "core/cards/timed_control_card.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// One make command of the desk: how the operator sets it up, which button makes
// the card, and the image the encoder gives for that setup.
struct MakeCommand {
    QString button;
    std::function<void(CardDesk&)> arrange;
    std::function<CardImage(CardDesk&, const Tiniinfo&)> expected;
    // The texts for results 0, 1, 2, 4 and the caption.
    QStringList messages;
};

Tiniinfo community258() {
    Tiniinfo info;
    info.xiaoquno = QStringLiteral("258");
    return info;
}

const QMap<QString, MakeCommand>& makeCommands() {
    static const QMap<QString, MakeCommand> commands{
        {"immediate",
         {"makeImmediateCardButton",
          [](CardDesk& desk) {
              desk.showTab(TMainForm::ElevatorControlTabIndex, "floorControlTabs", 0);
              desk.tickBox("spSkinCheckRadioBox2"); // floors 41-80 open
              desk.tick("ljlc", 2);
              desk.tickBox("mainfloor");
          },
          [](CardDesk&, const Tiniinfo& info) {
              ImmediateControlState state;
              for (int floor = 40; floor < 80; ++floor)
                  state.openFloors[floor] = true;
              state.openFloors[2] = true;
              state.mainRelay = true;
              return BuildImmediateControlImage(info, state);
          },
          {"楼层立即管控卡制作成功！", "未检测到读写器!", "未检测到有效IC卡！", "信息写入失败！",
           "制卡提示"}}},
        {"timed",
         {"makeTimedCardButton",
          [](CardDesk& desk) {
              desk.showTab(TMainForm::ElevatorControlTabIndex, "floorControlTabs", 1);
              desk.tickBox("settrue");
              desk.tick("Yzweek", 6); // Monday
              desk.tick("Yzweek", 4); // Wednesday
              desk.child<QLineEdit>("Yzstime")->setText("08:30:00");
              desk.child<QLineEdit>("Yzetime")->setText("17:00:00");
              desk.tick("lc", 1);
              desk.tick("lc", 79);
          },
          [](CardDesk&, const Tiniinfo& info) {
              TimedControlState state;
              state.mode = TimedControlState::Mode::Set;
              state.weekdays[6] = state.weekdays[4] = true;
              state.startTime = "08:30:00";
              state.endTime = "17:00:00";
              state.floors[1] = state.floors[79] = true;
              return BuildTimedControlImage(info, state);
          },
          {"楼层定时管控卡制作成功！", "未检测到读写器!", "未检测到有效IC卡！", "信息写入失败！",
           "制卡提示"}}},
        {"timed release",
         {"makeTimedCardButton",
          [](CardDesk& desk) {
              desk.showTab(TMainForm::ElevatorControlTabIndex, "floorControlTabs", 1);
              desk.tickBox("setfalse");
          },
          [](CardDesk&, const Tiniinfo& info) {
              TimedControlState state;
              state.mode = TimedControlState::Mode::Release;
              return BuildTimedControlImage(info, state);
          },
          {"楼层定时管控卡制作成功！", "未检测到读写器!", "未检测到有效IC卡！", "信息写入失败！",
           "制卡提示"}}},
        {"clear",
         {"makeClearCardButton",
          [](CardDesk& desk) {
              desk.showTab(TMainForm::ClearCardTabIndex);
              desk.tickBox("Crb1");
              desk.tickBox("Crb3");
              desk.tickBox("Crb5");
          },
          [](CardDesk&, const Tiniinfo& info) {
              return BuildClearImage(info, {true, false, true, false, true});
          },
          {"清零卡制作成功！", "计算机COM口未能打开!", "没有检测到IC卡！", "数据写入失败！",
           "提示"}}},
    };
    return commands;
}

} // namespace

// Every card the desk makes and reads, end to end: the real windows, the real
// serial port code, reader-sim on a pseudo-terminal.
class TestCardCommands : public QObject {
    Q_OBJECT

private slots:
    // The card holds what the encoder makes of the operator's choices, in the
    // card's byte order; a fifth sector carries the card's own check bytes.
    void cardHoldsTheEncodersImage_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("lastSector");
        for (const QString& command : makeCommands().keys())
            QTest::newRow(qPrintable(command)) << command << 4;
        QTest::newRow("clear, five sectors") << "clear" << 5;
        QTest::newRow("timed, five sectors") << "timed" << 5;
    }
    void cardHoldsTheEncodersImage() {
        QFETCH(QString, command);
        QFETCH(int, lastSector);
        const MakeCommand& make = makeCommands()[command];
        CardDesk desk("1", QString::number(lastSector));
        const auto reader = desk.startReader();
        QVERIFY(reader);
        make.arrange(desk);
        QVERIFY(desk.run(make.button));
        QCOMPARE(desk.takeBoxes(), QStringList{make.messages[4] + " | " + make.messages[0]});
        QCOMPARE(desk.gauge(), 100);
        QCOMPARE(cardSlots(desk.cardPath(), 1, lastSector),
                 expectedSlots(make.expected(desk, community258()), lastSector));
    }

    // Each result of the transfer in the words and under the caption of the
    // command's row.
    void resultIsShownInTheCommandsWords_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("reader"); // empty: no reader at all
        QTest::addColumn<int>("message");
        for (const QString& command : makeCommands().keys()) {
            const QByteArray name = command.toUtf8();
            QTest::newRow(name + ", no reader") << command << QStringList() << 1;
            QTest::newRow(name + ", no card") << command << QStringList{"--no-card"} << 2;
            QTest::newRow(name + ", failing block")
                << command << QStringList{"--fail-block", "9"} << 3;
        }
    }
    void resultIsShownInTheCommandsWords() {
        QFETCH(QString, command);
        QFETCH(QStringList, reader);
        QFETCH(int, message);
        const MakeCommand& make = makeCommands()[command];
        CardDesk desk;
        std::unique_ptr<ReaderSimProcess> sim;
        if (!reader.isEmpty()) {
            sim = desk.startReader(reader);
            QVERIFY(sim);
        }
        make.arrange(desk);
        QVERIFY(desk.run(make.button));
        QCOMPARE(desk.takeBoxes(), QStringList{make.messages[4] + " | " + make.messages[message]});
        QVERIFY(desk.gauge() < 100);
    }

    // While a card is written at the reader's real pace the desk keeps
    // handling events, and no card command can start until the card is done.
    void deskStaysAliveDuringAWrite() {
        CardDesk desk;
        const auto reader = desk.startReader({"--paced"});
        QVERIFY(reader);
        const QStringList cardButtons{"readCardButton",          "copyCardButton",
                                      "makeImmediateCardButton", "makeTimedCardButton",
                                      "makeClearCardButton",     "scanPortsButton"};
        QStringList enabledDuringWrite;
        bool timerFired = false;
        bool busyWhenFired = false;
        // Due at once, it can only run once the click has handed the card
        // to the runner: while the card is being written.
        QTimer::singleShot(0, desk.form.get(), [&] {
            timerFired = true;
            busyWhenFired = desk.runner().isBusy();
            for (const QString& name : cardButtons)
                if (desk.child<QWidget>(name)->isEnabled())
                    enabledDuringWrite << name;
        });
        desk.click("makeClearCardButton");
        QVERIFY(desk.runner().isBusy());
        QVERIFY(QTest::qWaitFor([&] { return !desk.runner().isBusy(); }, 60000));
        QVERIFY(timerFired);
        QVERIFY(busyWhenFired);
        QCOMPARE(enabledDuringWrite, QStringList{});
        QCOMPARE(desk.takeBoxes(), QStringList{"提示 | 清零卡制作成功！"});
        for (const QString& name : cardButtons)
            QVERIFY2(desk.child<QWidget>(name)->isEnabled(), qPrintable(name));
    }

    // A timed card needs to know whether it sets or releases its window.
    void timedCardWithoutModeIsRefused() {
        CardDesk desk;
        const auto reader = desk.startReader();
        QVERIFY(reader);
        const QByteArray before = cardDump(desk.cardPath());
        desk.tick("lc", 4);
        QVERIFY(desk.run("makeTimedCardButton"));
        QCOMPARE(desk.takeBoxes(), QStringList{"制卡提示 | 请选择“设置”或“解除设置”！"});
        QCOMPARE(cardDump(desk.cardPath()), before);
        QCOMPARE(desk.gauge(), 0);
    }

    // A configuration that cannot be meant stops the command before the port.
    void badConfigurationStopsBeforeThePort() {
        CardDesk desk;
        desk.db->update("config", "id", "1", {{"eSec", "四"}});
        const auto reader = desk.startReader();
        QVERIFY(reader);
        const QByteArray before = cardDump(desk.cardPath());
        QVERIFY(desk.run("makeClearCardButton"));
        const QStringList boxes = desk.takeBoxes();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().startsWith("错误 | "), qPrintable(boxes.first()));
        QCOMPARE(cardDump(desk.cardPath()), before);
    }

    // The quick selections tick and untick their half, whatever was ticked
    // one by one before, and leave the other half alone; the ticks stay after
    // a card is made.
    void quickSelectionsActOnTheirHalf_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<int>("first");
        QTest::newRow("immediate 1-40") << "ljlc"
                                        << "spSkinCheckRadioBox1" << 0;
        QTest::newRow("immediate 41-80") << "ljlc"
                                         << "spSkinCheckRadioBox2" << 40;
        QTest::newRow("timed 1-40") << "lc"
                                    << "allselect" << 0;
        QTest::newRow("timed 41-80") << "lc"
                                     << "sel41" << 40;
    }
    void quickSelectionsActOnTheirHalf() {
        QFETCH(QString, list);
        QFETCH(QString, selection);
        QFETCH(int, first);
        CardDesk desk;
        const int other = first == 0 ? 40 : 0;
        desk.tick(list, first + 5);
        desk.tick(list, other + 7);
        auto ticked = [&] {
            QList<int> floors;
            auto* boxes = desk.child<QListWidget>(list);
            for (int box = 0; box < boxes->count(); ++box)
                if (boxes->item(box)->checkState() == Qt::Checked)
                    floors << box;
            return floors;
        };
        desk.tickBox(selection);
        QList<int> expected{other + 7};
        for (int box = first; box < first + 40; ++box)
            expected << box;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(ticked(), expected);
        desk.tickBox(selection);
        QCOMPARE(ticked(), QList<int>{other + 7});

        desk.tickBox(selection);
        const auto reader = desk.startReader();
        QVERIFY(reader);
        desk.showTab(TMainForm::ElevatorControlTabIndex, "floorControlTabs", list == "lc" ? 1 : 0);
        desk.tickBox("settrue");
        QVERIFY(desk.run(list == "ljlc" ? "makeImmediateCardButton" : "makeTimedCardButton"));
        QCOMPARE(ticked(), expected);
        QVERIFY(desk.child<QCheckBox>(selection)->isChecked());
    }

    // Every read leaves its port line, its result and the description in the
    // card text, below what was there; only clearing empties it.
    void readsAppendUntilCleared() {
        CardDesk desk;
        QVERIFY(writeCardDump(desk.cardPath(),
                              BuildClearImage(community258(), {false, false, false, false, true})));
        const auto reader = desk.startReader();
        QVERIFY(reader);
        auto* content = desk.child<QTextEdit>("iccontent");
        const QStringList oneRead{"串口【3】打开成功", "读卡信息成功！", "读取的IC卡为：清零卡",
                                  "功能项：取消所有楼层开放状态"};
        QVERIFY(desk.run("readCardButton"));
        QCOMPARE(content->toPlainText().split('\n'), oneRead);
        QVERIFY(desk.run("readCardButton"));
        QCOMPARE(content->toPlainText().split('\n'), oneRead + oneRead);
        QVERIFY(desk.takeBoxes().isEmpty());
        desk.click("clearContentButton");
        QCOMPARE(content->toPlainText(), QString());
    }

    // What a read shows for cards that say nothing, and for reads that fail.
    void readShowsItsResultLine_data() {
        QTest::addColumn<QStringList>("reader");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("property blacklist card")
            << QStringList() << QStringList{"串口【3】打开成功", "读卡信息成功！"};
        QTest::newRow("no card") << QStringList{"--no-card"}
                                 << QStringList{"串口【3】打开成功", "提示：未检测到IC卡！"};
        QTest::newRow("no reader")
            << QStringList{"none"} << QStringList{"串口【3】打开失败", "警告：串口号有误,请检查!"};
        QTest::newRow("first block fails")
            << QStringList{"--fail-block", "4"}
            << QStringList{"串口【3】打开成功", "错误：读取IC信息失败！"};
    }
    void readShowsItsResultLine() {
        QFETCH(QStringList, reader);
        QFETCH(QStringList, lines);
        CardDesk desk;
        QVERIFY(writeCardDump(desk.cardPath(),
                              BuildPropertyBlacklistImage(community258(), {"65001", "65002"})));
        std::unique_ptr<ReaderSimProcess> sim;
        if (reader != QStringList{"none"}) {
            sim = desk.startReader(reader);
            QVERIFY(sim);
        }
        QVERIFY(desk.run("readCardButton"));
        QCOMPARE(desk.child<QTextEdit>("iccontent")->toPlainText().split('\n'), lines);
        QVERIFY(desk.takeBoxes().isEmpty());
    }
};

QTEST_MAIN(TestCardCommands)
#include "test_card_commands.moc"
