/*
 * End-to-end tests of every card command the desk makes or reads, using the real windows, the real
 * serial port code and reader-sim. Each test builds a CardDesk with community 258, port COM3, a
 * sector range, device B栋 and owner 1234. The makeCommands table maps a command name to its
 * button, the window setup it needs, the image the encoder gives for that setup and its message
 * texts; the data-driven tests iterate over its keys. Results are judged from the card file's
 * blocks against expectedSlots, from the boxes returned by takeBoxes, from the gauge values and
 * from the iccontent text. openSettingCard fixes the Clock, and cleanup resets it together with
 * the message box answerer.
 */
#include "card_desk.h"
#include "core/base/clock.h"
#include "core/cards/blacklist_cards.h"
#include "core/cards/card_description.h"
#include "core/cards/card_integrity.h"
#include "core/cards/clear_card.h"
#include "core/cards/immediate_control_card.h"
#include "core/cards/owner_card.h"
#include "core/cards/setting_card.h"
#include "core/cards/timed_control_card.h"
#include "core/records/card_against_record.h"
#include "core/records/card_lookups.h"
#include "gui/widgets/report_list.h"
#include "support/report_view.h"
#include "support/window_shots.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimer>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// One make command of the desk: how the operator sets it up, which button makes
// the card, and the image the encoder gives for that setup.
struct MakeCommand {
    // Object name of the push button that CardDesk::run clicks.
    QString button;
    // Puts the window in the state the operator would reach before the click: the tab, the chosen
    // row, the ticks.
    std::function<void(CardDesk&)> arrange;
    // Builds, from the desk's database and the given settings, the image the encoder makes.
    // expectedSlots compares it with the card's blocks.
    std::function<CardImage(CardDesk&, const CardSettings&)> expected;
    // The texts for results 0, 1, 2, 4 and the caption.
    QStringList messages;
};

// Only the community number is set. 258 is the xqno that CardDesk stores in the config, so this
// matches what the desk encodes.
CardSettings community258() {
    CardSettings info;
    info.communityNumber = QStringLiteral("258");
    return info;
}

// This one time goes both to Clock::setFixed and to BuildSettingImage, so the card written with a
// clock can be predicted.
const QDateTime kClock(QDate(2014, 7, 30), QTime(8, 5, 0));

// "制作设置卡" for B栋 opens the setting-card window, with or without its clock.
void openSettingCard(CardDesk& desk, bool clock) {
    desk.showTab(MainWindow::DeviceTabIndex);
    auto* devices = desk.child<QListView>("devinfolist");
    // Finds B栋's row by its column-0 text rather than by position.
    selectRow(devices, columnTexts(devices, 0).indexOf("B栋"));
    // The clock is fixed before the click, because the window reads the time when it opens;
    // settingCardWindowStartsWithoutClock checks that its time field shows kClock.
    Clock::setFixed(kClock);
    desk.click("makeSettingCardButton");
    // Lets the window open before its date and clock group are set.
    QCoreApplication::processEvents();
    desk.child<QDateEdit>("sysdate")->setDate(kClock.date());
    desk.child<QGroupBox>("clockGroup")->setChecked(clock);
}

// Built once as a static. QMap returns its keys in sorted order, and the data functions use those
// keys as row names. In messages, index 0 is success, 1 no reader, 2 no card, 3 a failed write and
// 4 the caption.
const QMap<QString, MakeCommand>& makeCommands() {
    static const QStringList settingMessages{"设置卡制作成功！", "未检测到读写器!",
                                             "未检测到有效IC卡！", "设置卡信息写入失败！",
                                             "制卡提示"};
    static const QMap<QString, MakeCommand> commands{
        {"owner",
         {"makeOwnerCardButton",
          [](CardDesk& desk) {
              desk.showTab(MainWindow::OwnerTabIndex);
              // Owner 1234 is the only owner CardDesk adds, so it is row 0.
              desk.child<ReportList>("spSkinListViewYZ")->selectRow(0);
          },
          [](CardDesk& desk, const CardSettings& info) {
              return BuildOwnerImage(info, LoadOwnerCardInputs(desk.db(), "1234"));
          },
          {"业主卡制作成功！", "未检测到读写器!", "未检测到有效IC卡！", "业主信息写入失败！",
           "制卡提示"}}},
        {"setting with clock",
         {"makeSettingButton", [](CardDesk& desk) { openSettingCard(desk, true); },
          [](CardDesk& desk, const CardSettings& info) {
              return BuildSettingImage(info, LoadDeviceRecord(desk.db(), "B栋"), kClock);
          },
          settingMessages}},
        {"setting without clock",
         {"makeSettingButton", [](CardDesk& desk) { openSettingCard(desk, false); },
          [](CardDesk& desk, const CardSettings& info) {
              return BuildSettingImage(info, LoadDeviceRecord(desk.db(), "B栋"), std::nullopt);
          },
          settingMessages}},
        {"immediate",
         {"makeImmediateCardButton",
          [](CardDesk& desk) {
              desk.showTab(MainWindow::ElevatorControlTabIndex, "floorControlTabs", 0);
              desk.tickBox("spSkinCheckRadioBox2"); // floors 41-80 open
              // Box index equals floor index: box 2 becomes openFloors[2] below.
              desk.tick("ljlc", 2);
              // The mainfloor box becomes mainRelay in the expected state.
              desk.tickBox("mainfloor");
          },
          [](CardDesk&, const CardSettings& info) {
              ImmediateControlState state;
              // Indices 40 to 79 are the forty boxes that the 41-80 selection ticks.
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
              desk.showTab(MainWindow::ElevatorControlTabIndex, "floorControlTabs", 1);
              desk.tickBox("settrue");
              desk.tick("Yzweek", 6); // Monday
              desk.tick("Yzweek", 4); // Wednesday
              desk.child<QTimeEdit>("Yzstime")->setTime(QTime(8, 30));
              desk.child<QTimeEdit>("Yzetime")->setTime(QTime(17, 0));
              // Boxes 1 and 79 become floors[1] and floors[79] in the expected state.
              desk.tick("lc", 1);
              desk.tick("lc", 79);
          },
          [](CardDesk&, const CardSettings& info) {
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
              desk.showTab(MainWindow::ElevatorControlTabIndex, "floorControlTabs", 1);
              // Release takes nothing else, so every other field of the state keeps its default.
              desk.tickBox("setfalse");
          },
          [](CardDesk&, const CardSettings& info) {
              TimedControlState state;
              state.mode = TimedControlState::Mode::Release;
              return BuildTimedControlImage(info, state);
          },
          {"楼层定时管控卡制作成功！", "未检测到读写器!", "未检测到有效IC卡！", "信息写入失败！",
           "制卡提示"}}},
        {"clear",
         {"makeClearCardButton",
          [](CardDesk& desk) {
              desk.showTab(MainWindow::ClearCardTabIndex);
              // Ticking Crb1, Crb3 and Crb5 sets the first, third and fifth flags of the clear
              // image.
              desk.tickBox("Crb1");
              desk.tickBox("Crb3");
              desk.tickBox("Crb5");
          },
          [](CardDesk&, const CardSettings& info) {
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
    void cleanup() {
        // Undoes openSettingCard's fixed clock and any answerer a test set, so neither reaches the
        // next test.
        Clock::reset();
        MessageBox::setAnswerer({});
    }

    // The card holds what the encoder makes of the operator's choices, in the
    // card's byte order; a fifth sector carries the card's own check bytes.
    void cardHoldsTheEncodersImage_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("lastSector");
        for (const QString& command : makeCommands().keys())
            QTest::newRow(qPrintable(command)) << command << 4;
        QTest::newRow("clear, five sectors") << "clear" << 5;
        QTest::newRow("owner, five sectors") << "owner" << 5;
        QTest::newRow("timed, five sectors") << "timed" << 5;
    }
    void cardHoldsTheEncodersImage() {
        QFETCH(QString, command);
        QFETCH(int, lastSector);
        const MakeCommand& make = makeCommands()[command];
        // The sector range comes from the row and goes into the config's sSec and eSec.
        CardDesk desk("1", QString::number(lastSector));
        const auto reader = desk.startReader();
        // startReader returns null when the simulator did not come up.
        QVERIFY(reader);
        make.arrange(desk);
        QVERIFY(desk.run(make.button));
        // Exactly one box is shown, with the command's caption and its success text.
        QCOMPARE(desk.takeBoxes(), QStringList{make.messages[4] + " | " + make.messages[0]});
        QVERIFY(desk.gaugeValues.contains(100));
        // The setting-card window closes after its message, and its closing
        // resets the gauge.
        const bool settingCard = make.button == "makeSettingButton";
        QCOMPARE(desk.gauge(), settingCard ? 0 : 100);
        // Ttishiform is the setting-card window. It is hidden after every make command, including
        // the setting card.
        QCOMPARE(desk.child<QDialog>("Ttishiform")->isVisible(), false);
        // The card's data blocks, in order, must equal the encoder's image with the first two
        // bytes of slot 0 exchanged. Over five sectors, slot 14 must also hold kSerialCheckBlock.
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
            // Rows 1, 2 and 3 pick messages[1], messages[2] and messages[3] of the command.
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
        // With an empty list no simulator is started, so the port has no reader behind it.
        if (!reader.isEmpty()) {
            sim = desk.startReader(reader);
            QVERIFY(sim);
        }
        make.arrange(desk);
        QVERIFY(desk.run(make.button));
        QCOMPARE(desk.takeBoxes(), QStringList{make.messages[4] + " | " + make.messages[message]});
        // On a failure the gauge never reaches 100.
        QVERIFY(!desk.gaugeValues.contains(100));
        QCOMPARE(desk.child<QDialog>("Ttishiform")->isVisible(), false);
    }

    // While a card is written at the reader's real pace the desk keeps
    // handling events, and no card command can start until the card is done.
    void deskStaysAliveDuringAWrite() {
        CardDesk desk;
        // --paced makes the write slow enough for the zero-delay timer to run while the card is
        // still busy.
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
        // The runner is busy as soon as click returns. The transfer goes on while events are
        // handled, which waitForTheCard relies on.
        QVERIFY(desk.runner().isBusy());
        QVERIFY(waitForTheCard(desk.runner()));
        QVERIFY(timerFired);
        QVERIFY(busyWhenFired);
        // Every card button and the port scan are disabled while the write runs, and all of them
        // are enabled again afterwards.
        QCOMPARE(enabledDuringWrite, QStringList{});
        QCOMPARE(desk.takeBoxes(), QStringList{"提示 | 清零卡制作成功！"});
        for (const QString& name : cardButtons)
            QVERIFY2(desk.child<QWidget>(name)->isEnabled(), qPrintable(name));
    }

    // While a card is written or read at the reader's real pace, the status
    // line tells the operator to leave it there; the result clears the line.
    void cardWorkIsAnnounced_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("announced");
        QTest::newRow("write") << int(MainWindow::ClearCardTabIndex) << "makeClearCardButton"
                               << "正在写卡，请勿移开卡片…";
        QTest::newRow("read") << int(MainWindow::CardReadingTabIndex) << "readCardButton"
                              << "正在读卡…";
    }
    void cardWorkIsAnnounced() {
        QFETCH(int, tab);
        QFETCH(QString, button);
        QFETCH(QString, announced);
        CardDesk desk;
        const auto reader = desk.startReader({"--paced"});
        QVERIFY(reader);
        desk.showTab(tab);
        auto* line = desk.child<QLabel>("cardWorkLabel");
        // Before the work starts, the status line is empty.
        QCOMPARE(line->text(), QString());
        QString shownDuringTheWork;
        bool visibleDuringTheWork = false;
        QTimer::singleShot(0, desk.form.get(), [&] {
            shownDuringTheWork = line->text();
            visibleDuringTheWork = line->isVisible();
            // Set CORVANTA_SHOTS to a directory to look at the status bar.
            if (qEnvironmentVariableIsSet("CORVANTA_SHOTS"))
                desk.form->grab().save(QStringLiteral("%1/card_work_%2.png")
                                           .arg(qEnvironmentVariable("CORVANTA_SHOTS"), button));
        });
        desk.click(button);
        QVERIFY(desk.runner().isBusy());
        QVERIFY(waitForTheCard(desk.runner()));
        QCOMPARE(shownDuringTheWork, announced);
        QVERIFY(visibleDuringTheWork);
        QCOMPARE(line->text(), QString());
    }

    // A close during a write says that the desk closes once the card is done,
    // and it does.
    void closeDuringAWriteIsAnnounced() {
        CardDesk desk;
        const auto reader = desk.startReader({"--paced"});
        QVERIFY(reader);
        desk.click("makeClearCardButton");
        QVERIFY(desk.runner().isBusy());
        // close returns false while the runner is busy, so the window stays open and the line adds
        // a notice that the program closes after the write.
        QVERIFY(!desk.form->close());
        QVERIFY(desk.form->isVisible());
        QCOMPARE(desk.child<QLabel>("cardWorkLabel")->text(),
                 QStringLiteral("正在写卡，请勿移开卡片…写完后程序将关闭。"));
        // Waits up to 60 s for the deferred close to hide the window once the write ends.
        QVERIFY(QTest::qWaitFor([&] { return !desk.form->isVisible(); }, 60000));
        QCOMPARE(desk.takeBoxes(), QStringList{"提示 | 清零卡制作成功！"});
        QCOMPARE(desk.child<QLabel>("cardWorkLabel")->text(), QString());
    }

    // A timed card needs to know whether it sets or releases its window.
    void timedCardWithoutModeIsRefused() {
        CardDesk desk;
        const auto reader = desk.startReader();
        QVERIFY(reader);
        const QByteArray before = cardDump(desk.cardPath());
        // A floor is ticked but neither 设置 nor 解除设置, so the command is refused before the reader.
        // The card bytes and the gauge stay unchanged.
        desk.tick("lc", 4);
        QVERIFY(desk.run("makeTimedCardButton"));
        QCOMPARE(desk.takeBoxes(), QStringList{"制卡提示 | 请选择“设置”或“解除设置”！"});
        QCOMPARE(cardDump(desk.cardPath()), before);
        QCOMPARE(desk.gauge(), 0);
    }

    // A configuration that cannot be meant stops the command before the port.
    void badConfigurationStopsBeforeThePort() {
        CardDesk desk;
        // "四" is not a number, so the sector range cannot be read and the command stops with a
        // single error box.
        desk.db().update("config", "id", "1", {{"eSec", "四"}});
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
        // Example: first 40 gives other 0. Boxes 45 and 7 are ticked one by one; the first click
        // gives 7 plus 40 to 79, and the second leaves only 7, since 45 is unticked with its half.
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

        // The third click ticks the half again, so the card is made with these ticks.
        desk.tickBox(selection);
        const auto reader = desk.startReader();
        QVERIFY(reader);
        // Shows the page holding the list's own card command. The timed page is index 1 and the
        // immediate page index 0.
        desk.showTab(MainWindow::ElevatorControlTabIndex, "floorControlTabs", list == "lc" ? 1 : 0);
        // 设置 is ticked in both rows. timedCardWithoutModeIsRefused shows the timed card refuses
        // without a mode.
        desk.tickBox("settrue");
        QVERIFY(desk.run(list == "ljlc" ? "makeImmediateCardButton" : "makeTimedCardButton"));
        // After the card is made, both the ticks and the quick-selection box are unchanged.
        QCOMPARE(ticked(), expected);
        QVERIFY(desk.child<QCheckBox>(selection)->isChecked());
    }

    // Every read leaves its port line, its result and the description in the
    // card text, below what was there; only clearing empties it.
    void readsAppendUntilCleared() {
        CardDesk desk;
        // Only the fifth clear flag is set. The read below describes this card with the single
        // function line.
        QVERIFY(writeCardDump(desk.cardPath(),
                              BuildClearImage(community258(), {false, false, false, false, true})));
        const auto reader = desk.startReader();
        QVERIFY(reader);
        auto* content = desk.child<QTextEdit>("iccontent");
        const QStringList oneRead{"串口【3】打开成功", "读卡信息成功！", "读取的IC卡为：清零卡",
                                  "功能项：取消所有楼层开放状态"};
        QVERIFY(desk.run("readCardButton"));
        // One read adds four lines: the port line, the result, the card type and its function.
        QCOMPARE(content->toPlainText().split('\n'), oneRead);
        QVERIFY(desk.run("readCardButton"));
        // The second read appends the same four lines below the first.
        QCOMPARE(content->toPlainText().split('\n'), oneRead + oneRead);
        QVERIFY(desk.takeBoxes().isEmpty());
        desk.click("clearContentButton");
        QCOMPARE(content->toPlainText(), QString());
    }

    // Under an owner card's description: whether the card is whole, then how
    // it stands against the owner's row as it is now.
    void readJudgesTheCardAgainstTheRecord_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("lastLines");
        QTest::newRow("as issued") << "" << QStringList{record_check_text::kOwnerMatches};
        QTest::newRow("floors changed since")
            << "floors"
            << QStringList{record_check_text::kOwnerDiffers + record_check_text::kFloors};
        QTest::newRow("owner deleted since")
            << "delete" << QStringList{record_check_text::kOwnerUnknown};
        QTest::newRow("a check byte changed")
            << "check byte"
            << QStringList{kDamagedCardWarning,
                           record_check_text::kOwnerDiffers + record_check_text::kUses};
    }
    void readJudgesTheCardAgainstTheRecord() {
        QFETCH(QString, change);
        QFETCH(QStringList, lastLines);
        CardDesk desk;
        CardImage image = BuildOwnerImage(community258(), LoadOwnerCardInputs(desk.db(), "1234"));
        if (change == u"check byte") // the last byte of the owner card's first block
            image[0].replace(30, 2, image[0].mid(30, 2) == u"00" ? "01" : "00");
        QVERIFY(writeCardDump(desk.cardPath(), image));
        if (change == u"floors")
            desk.db().update("UserIcinfo", "卡号", "1234", {{"lc2", "1111"}});
        if (change == u"delete")
            desk.db().remove("UserIcinfo", "卡号", "1234");
        const auto reader = desk.startReader();
        QVERIFY(reader);
        QVERIFY(desk.run("readCardButton"));
        const QStringList lines = desk.child<QTextEdit>("iccontent")->toPlainText().split('\n');
        // Only the last lines are compared. The line above checks that the damage warning is not
        // shown earlier in the text.
        QCOMPARE(lines.mid(lines.size() - lastLines.size()), lastLines);
        QVERIFY(!lines.mid(0, lines.size() - lastLines.size()).contains(kDamagedCardWarning));
    }

    // Over five sectors the check bytes of the fifth must be the card's own:
    // the blocks of a card copied onto another one are not a whole card.
    void readHoldsTheFifthSectorAgainstTheSerial_data() {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("the card written") << "1A2B3C4D" << false;
        QTest::newRow("another card, blocks copied") << "9C3A51E7" << true;
    }
    void readHoldsTheFifthSectorAgainstTheSerial() {
        QFETCH(QString, serial);
        QFETCH(bool, damaged);
        CardDesk desk("1", "5");
        QVERIFY(writeCardDump(
            desk.cardPath(),
            BuildOwnerImage(community258(), LoadOwnerCardInputs(desk.db(), "1234")), 5));
        std::optional<readersim::MifareCard> card = readersim::MifareCard::load(desk.cardPath());
        QVERIFY(card);
        // Replaces the first four bytes of block 0 with the row's serial and keeps the rest of the
        // block.
        card->setBlock(0, QByteArray::fromHex(serial.toLatin1()) + card->block(0).mid(4));
        QVERIFY(card->save(desk.cardPath()));
        const auto reader = desk.startReader();
        QVERIFY(reader);
        QVERIFY(desk.run("readCardButton"));
        const QStringList lines = desk.child<QTextEdit>("iccontent")->toPlainText().split('\n');
        QCOMPARE(lines.contains(kDamagedCardWarning), damaged);
        // Even when the card is flagged as damaged, its content still matches owner 1234's record.
        QCOMPARE(lines.last(), record_check_text::kOwnerMatches);
    }

    // A write cut short leaves old and new blocks that each look right: the
    // next read of that card says its last write did not end, above the
    // rest, until a write of it ends well.
    void readTellsAWriteCutShort() {
        CardDesk desk;
        const MakeCommand& owner = makeCommands()["owner"];
        {
            // Each simulator lives only inside its block, so it is gone before the next
            // startReader on the same port folder.
            const auto reader = desk.startReader();
            QVERIFY(reader);
            owner.arrange(desk);
            QVERIFY(desk.run(owner.button));
        }
        // Changes the record so the second write carries floors different from the first card's.
        desk.db().update("UserIcinfo", "卡号", "1234", {{"lc2", "1111"}});
        {
            // Block 10 holds the floors of the owner's second building.
            const auto reader = desk.startReader({"--fail-block", "10"});
            QVERIFY(reader);
            owner.arrange(desk);
            QVERIFY(desk.run(owner.button));
        }
        // The first write reports success, and the cut-short one reports the write failure.
        QCOMPARE(desk.takeBoxes(), (QStringList{owner.messages[4] + " | " + owner.messages[0],
                                                owner.messages[4] + " | " + owner.messages[3]}));
        const auto reader = desk.startReader();
        QVERIFY(reader);
        auto* content = desk.child<QTextEdit>("iccontent");
        QVERIFY(desk.run("readCardButton"));
        QStringList lines = content->toPlainText().split('\n');
        QVERIFY(lines.contains(kUnfinishedWriteWarning));
        QVERIFY(!lines.contains(kDamagedCardWarning));
        QCOMPARE(lines.last(), record_check_text::kOwnerDiffers + record_check_text::kFloors);
        // Writes the card again in full and clears the text, so the next read shows only its own
        // lines.
        owner.arrange(desk);
        QVERIFY(desk.run(owner.button));
        desk.click("clearContentButton");
        QVERIFY(desk.run("readCardButton"));
        lines = content->toPlainText().split('\n');
        QVERIFY(!lines.contains(kUnfinishedWriteWarning));
        QCOMPARE(lines.last(), record_check_text::kOwnerMatches);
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
        // Blocks were read, the first was not: a card that cannot be read whole.
        QTest::newRow("first block fails")
            << QStringList{"--fail-block", "4"}
            << QStringList{"串口【3】打开成功", "错误：读取IC信息失败！",
                           "注意：卡片数据不完整或已损坏，请重新制卡"};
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

    // The copy reads the source, asks for the target, and writes the source's
    // blocks onto it in the order the read gave them; a fifth sector gets the
    // target card's own check bytes.
    void copyWritesTheSourceOntoTheTarget_data() {
        QTest::addColumn<int>("lastSector");
        QTest::newRow("four sectors") << 4;
        QTest::newRow("five sectors") << 5;
    }
    void copyWritesTheSourceOntoTheTarget() {
        QFETCH(int, lastSector);
        CardDesk desk("1", QString::number(lastSector));
        CardSettings info = community258();
        const CardImage source = BuildOwnerImage(info, LoadOwnerCardInputs(desk.db(), "1234"));
        QVERIFY(writeCardDump(desk.cardPath(), source, lastSector));
        const QString target = desk.path("target.mfd");
        // The target is a blank card with another serial. A fifth sector copied onto it must get
        // its own check bytes, not the source's.
        QVERIFY(readersim::MifareCard::blank(QByteArray::fromHex("FFFFFFFF")).save(target));
        const auto reader = desk.startReader();
        QVERIFY(reader);
        auto* content = desk.child<QTextEdit>("iccontent");
        QVERIFY(desk.run("readCardButton"));
        // Kept to compare with a later read of the target.
        const QString sourceDescription = content->toPlainText();
        desk.click("clearContentButton");

        MessageBox::setAnswerer(
            [&](const QString&, const QString&) { return reader->placeCard(target); });
        QVERIFY(desk.run("copyCardButton"));
        QVERIFY(waitForTheCard(desk.runner()));
        QCOMPARE(desk.takeBoxes(),
                 (QStringList{"提示 | 读卡信息成功,确认目标卡已放到读写器上后\r单击\"确定\"按钮",
                              "制卡提示 | 复制卡信息成功！"}));
        // After the copy, the text holds only the port line.
        QCOMPARE(content->toPlainText(), QStringLiteral("串口【3】打开成功"));

        desk.click("clearContentButton");
        QVERIFY(desk.run("readCardButton"));
        // The target now reads exactly as the source did.
        QCOMPARE(content->toPlainText(), sourceDescription);
        const QStringList copied = cardSlots(target, 1, lastSector);
        // The first 12 slots, sectors 1 to 4, equal the source's blocks.
        QCOMPARE(copied.mid(0, 12), cardSlots(desk.cardPath(), 1, 4));
        QCOMPARE(copied.first().left(4), QStringLiteral("0201"));
        if (lastSector == 5)
            QCOMPARE(copied.last(), QStringLiteral("1C60FF") + QString(26, u'F'));
    }

    // Nothing is written when the operator says No, nor after a read that
    // failed, wholly or for one block.
    void copyWritesNothingUnlessReadAndConfirmed_data() {
        QTest::addColumn<QStringList>("reader");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("answered No")
            << QStringList() << false
            << QStringList{"提示 | 读卡信息成功,确认目标卡已放到读写器上后\r单击\"确定\"按钮"};
        QTest::newRow("no reader")
            << QStringList{"none"} << true << QStringList{"信息提示 | 警告：串口号有误,请检查!"};
        QTest::newRow("no card") << QStringList{"--no-card"} << true
                                 << QStringList{"信息提示 | 提示：未检测到IC卡！"};
        QTest::newRow("one block fails") << QStringList{"--fail-block", "9"} << true
                                         << QStringList{"信息提示 | 错误：读取IC信息失败！"};
    }
    void copyWritesNothingUnlessReadAndConfirmed() {
        QFETCH(QStringList, reader);
        QFETCH(bool, answer);
        QFETCH(QStringList, boxes);
        CardDesk desk;
        QVERIFY(writeCardDump(desk.cardPath(),
                              BuildClearImage(community258(), {true, true, true, true, true})));
        // The source card stays on the reader throughout, so any write would change this dump.
        const QByteArray before = cardDump(desk.cardPath());
        std::unique_ptr<ReaderSimProcess> sim;
        if (reader != QStringList{"none"}) {
            sim = desk.startReader(reader);
            QVERIFY(sim);
        }
        // The confirmation is answered with the row's value. With no reader, no card or a failed
        // read, no confirmation is asked at all.
        MessageBox::setAnswerer([&](const QString&, const QString&) { return answer; });
        QVERIFY(desk.run("copyCardButton"));
        QCOMPARE(desk.takeBoxes(), boxes);
        QCOMPARE(cardDump(desk.cardPath()), before);
    }

    // The owner card needs a chosen owner that still exists; the setting card
    // a device that still exists. Neither touches the card otherwise.
    void cardsOfMissingRecordsAreRefused_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("box");
        QTest::newRow("no owner chosen") << "no owner"
                                         << "提示 | 请选中一条记录!";
        QTest::newRow("owner gone") << "owner gone"
                                    << "制卡提示 | 业主信息出现异常！错误:卡号为空值";
        QTest::newRow("device gone") << "device gone"
                                     << "制卡提示 | 未找到楼宇“B栋”的设备信息，未制卡！";
    }
    void cardsOfMissingRecordsAreRefused() {
        QFETCH(QString, command);
        QFETCH(QString, box);
        CardDesk desk;
        const auto reader = desk.startReader();
        QVERIFY(reader);
        const QByteArray before = cardDump(desk.cardPath());
        QString button = "makeOwnerCardButton";
        if (command == "device gone") {
            openSettingCard(desk, false);
            // The device row is removed after the window was opened for it, so the record is gone
            // by the time of the click.
            desk.db().remove("controlinfo", "ControlName", "B栋");
            button = "makeSettingButton";
        } else {
            makeCommands()["owner"].arrange(desk);
            if (command == "no owner")
                desk.child<ReportList>("spSkinListViewYZ")->clearChoice();
            else
                desk.db().remove("UserIcinfo", "卡号", "1234");
        }
        QVERIFY(desk.run(button));
        QCOMPARE(desk.takeBoxes(), QStringList{box});
        QCOMPARE(cardDump(desk.cardPath()), before);
        // The gauge never reached 50, so each command stopped before writing.
        QVERIFY(!desk.gaugeValues.contains(50));
    }

    // The clock is set only when asked for; its fields wait until then.
    void settingCardWindowStartsWithoutClock() {
        CardDesk desk;
        openSettingCard(desk, false);
        auto* window = desk.child<QDialog>("Ttishiform");
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("制作设置卡"));
        // The clock group opens unchecked, and its date field stays disabled until the group is
        // checked.
        QVERIFY(!desk.child<QGroupBox>("clockGroup")->isChecked());
        QVERIFY(!desk.child<QDateEdit>("sysdate")->isEnabled());
        QCOMPARE(desk.child<QTimeEdit>("systime")->time(), kClock.time());
        // The screenshot is saved only when CORVANTA_SHOTS is set, and it shows the group checked.
        if (windowShotsWanted()) {
            desk.child<QGroupBox>("clockGroup")->setChecked(true);
            saveWindowShot(window, QStringLiteral("setting_card_window"));
        }
        // Cancel closes the window without making a card.
        desk.click("cancelSettingButton");
        QVERIFY(!window->isVisible());
    }
};

QTEST_MAIN(TestCardCommands)
#include "test_card_commands.moc"
