/*
 * Checks the text MessageFor gives for each transfer result of every card command, and the caption
 * MessagesOf gives. Each data row lists four texts in the same order as the results the test walks
 * (TransferOk, PortNotOpened, NoCard, BlockFailed), so texts[i] belongs to results[i]. Three
 * shared lists supply the middle texts that several commands have in common. The test then feeds
 * code 3, which is not a transfer result, and expects the failure text back.
 */
#include "core/reader/card_messages.h"
#include "core/reader/card_transfer.h"

#include <QTest>

using namespace corvanta;

// CardCommand has to be a registered metatype before addColumn and QFETCH can carry it as a column
// type.
Q_DECLARE_METATYPE(CardCommand)

// The operators know these texts by heart; every character counts, the
// half-width and full-width marks included.
class TestCardMessages : public QObject {
    Q_OBJECT

private slots:
    void everyResultHasItsText_data() {
        QTest::addColumn<CardCommand>("command");
        QTest::addColumn<QStringList>("texts"); // results 0, 1, 2, 4
        QTest::addColumn<QString>("caption");
        // making and notice each hold the texts for PortNotOpened and NoCard, in that order.
        // reading also adds the BlockFailed text, so read rows need only their success text in
        // front.
        const QStringList making{"未检测到读写器!", "未检测到有效IC卡！"};
        const QStringList notice{"计算机COM口未能打开!", "没有检测到IC卡！"};
        const QStringList reading{"警告：串口号有误,请检查!", "提示：未检测到IC卡！",
                                  "错误：读取IC信息失败！"};
        // Each making row is built as its success text, then the two making texts, then its own
        // failure text, which gives exactly four entries.
        QTest::newRow("setting") << CardCommand::SettingCard
                                 << QStringList{"设置卡制作成功！"} + making +
                                        QStringList{"设置卡信息写入失败！"}
                                 << "制卡提示";
        QTest::newRow("owner") << CardCommand::OwnerCard
                               << QStringList{"业主卡制作成功！"} + making +
                                      QStringList{"业主信息写入失败！"}
                               << "制卡提示";
        QTest::newRow("property") << CardCommand::PropertyCard
                                  << QStringList{"物业卡制作成功！"} + making +
                                         QStringList{"物业卡信息写入失败！"}
                                  << "制卡提示";
        QTest::newRow("blacklist")
            << CardCommand::BlacklistCard
            << QStringList{"黑名单制作成功！"} + notice + QStringList{"数据写入失败！"} << "提示";
        QTest::newRow("clear") << CardCommand::ClearCard
                               << QStringList{"清零卡制作成功！"} + notice +
                                      QStringList{"数据写入失败！"}
                               << "提示";
        QTest::newRow("immediate control")
            << CardCommand::ImmediateControlCard
            << QStringList{"楼层立即管控卡制作成功！"} + making + QStringList{"信息写入失败！"}
            << "制卡提示";
        QTest::newRow("timed control")
            << CardCommand::TimedControlCard
            << QStringList{"楼层定时管控卡制作成功！"} + making + QStringList{"信息写入失败！"}
            << "制卡提示";
        QTest::newRow("copy, write step")
            << CardCommand::CopyCardWrite
            << QStringList{"复制卡信息成功！"} + making + QStringList{"IC卡信息写入失败！"}
            << "制卡提示";
        // The plain read has no caption, so MessagesOf(ReadCard).caption must be an empty QString
        // and not some default caption.
        QTest::newRow("read") << CardCommand::ReadCard << QStringList{"读卡信息成功！"} + reading
                              << QString();
        QTest::newRow("copy, read step")
            << CardCommand::CopyCardRead
            << QStringList{"读卡信息成功,确认目标卡已放到读写器上后\r单击\"确定\"按钮"} + reading
            << "信息提示";
    }
    void everyResultHasItsText() {
        QFETCH(CardCommand, command);
        QFETCH(QStringList, texts);
        QFETCH(QString, caption);
        // The order here must match the column order of texts, because the loop pairs them by
        // index.
        const QList<int> results{TransferOk, PortNotOpened, NoCard, BlockFailed};
        for (int i = 0; i < results.size(); ++i)
            QCOMPARE(MessageFor(command, results[i]), texts[i]);
        QCOMPARE(MessagesOf(command).caption, caption);
        // A code the transfer does not give still reads as a failure, never as success.
        QCOMPARE(MessageFor(command, 3), texts[3]);
    }
};

// No QApplication is needed, because the tests only call free functions and compare strings.
QTEST_APPLESS_MAIN(TestCardMessages)
#include "test_card_messages.moc"
