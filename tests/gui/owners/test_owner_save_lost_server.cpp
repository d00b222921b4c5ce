#include "core/desk/login_session.h"
#include "core/store/tables/card_store.h"
#include "gui/main_window/main_window.h"
#include "gui/main_window/record_windows.h"
#include "gui/widgets/chinese_texts.h"
#include "gui/widgets/message_box.h"
#include "support/floor_flags.h"
#include "support/own_test_server.h"
#include "support/record_window.h"
#include "support/report_view.h"
#include "support/standby_pair.h"
#include "support/table_rows.h"
#include "support/widget_driver.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <memory>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// A desk on db with owner 7 in its list and the owner's modify window open,
// the name changed from 张三 to 李四 and not yet saved.
struct OpenOwnerChange {
    explicit OpenOwnerChange(CardStore& db) {
        addDevice(db, QStringLiteral("1"), QStringLiteral("A栋"));
        addOwner(db, QStringLiteral("7"),
                 {{"姓名", "张三"}, {"kzqname1", "A栋"}, {"lc1", floorFlags({1})}});
        main = std::make_unique<MainWindow>(db);
        main->show();
        createRecordWindows(db, main.get());
        auto* tab = namedChild<QWidget>(main.get(), QStringLiteral("ownerTab"));
        selectRow(namedChild<QTreeView>(tab, QStringLiteral("spSkinListViewYZ")), 0);
        clickNamed(tab, QStringLiteral("modifyOwnerButton"));
        modify = recordWindow(main.get(), QStringLiteral("TModifyzinfoForm"));
        namedChild<QLineEdit>(modify, QStringLiteral("YzName"))->setText(QStringLiteral("李四"));
        MessageBox::takeShown();
    }

    std::unique_ptr<MainWindow> main;
    QDialog* modify = nullptr;
};

QList<MessageBox::Shown> saveOnce(QDialog* modify) {
    clickNamed(modify, QStringLiteral("saveButton"));
    return MessageBox::takeShown();
}

} // namespace

// An owner's change saved in the modify window when the desk's database
// server goes: while it is stopped the operator is told the server cannot be
// reached, nothing is stored, and the same save once it is back stores it;
// after a failover to a promoted standby, named in the desk's address beside
// the primary, the next save is stored there without a restart, after at
// most one word about the lost connection.
class TestOwnerSaveLostServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        useChineseTexts();
        MessageBox::setAnswering(true);
        LoginUserName = QStringLiteral("admin");
    }
    void cleanupTestCase() { MessageBox::setAnswering(false); }

    void aSaveWhileTheServerIsDownIsToldAndTheNextOneStores() {
        OwnTestServer server;
        QVERIFY2(!server.start().isEmpty(), "the test's own database server did not start");
        CardStore db(server.address());
        QVERIFY2(db.isOpen(), qPrintable(db.openError()));
        OpenOwnerChange desk(db);
        QVERIFY(QTest::qWaitForWindowExposed(desk.main.get()));
        QVERIFY(desk.modify->isVisible());

        QVERIFY(server.halt());
        QList<MessageBox::Shown> shown = saveOnce(desk.modify);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().text.startsWith(QStringLiteral("无法连接数据库服务器 ")),
                 qPrintable(shown.first().text));
        QVERIFY(desk.modify->isVisible());

        QVERIFY(server.restart());
        QCOMPARE(CardStore(server.address()).findFirst("UserIcinfo", "卡号", "7")->value("姓名"),
                 QStringLiteral("张三"));
        shown = saveOnce(desk.modify);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QStringLiteral("修改业主信息成功!"));
        QCOMPARE(CardStore(server.address()).findFirst("UserIcinfo", "卡号", "7")->value("姓名"),
                 QStringLiteral("李四"));
    }

    void theNextSaveGoesToThePromotedStandby() {
        StandbyPair servers;
        QVERIFY2(servers.start(), "the primary or its standby did not start");
        CardStore db(servers.address());
        QVERIFY2(db.isOpen(), qPrintable(db.openError()));
        OpenOwnerChange desk(db);
        QVERIFY(QTest::qWaitForWindowExposed(desk.main.get()));
        QVERIFY(desk.modify->isVisible());
        // What the primary acknowledged reaches the standby before it goes.
        QTRY_COMPARE_WITH_TIMEOUT(CardStore(servers.standby().address(), MissingFile::Refuse)
                                      .count("UserIcinfo", "卡号", "7"),
                                  1, 30000);

        QVERIFY(servers.primary().halt());
        QVERIFY(servers.standby().promote());

        // The first save may meet the session that went with the primary.
        QList<MessageBox::Shown> shown = saveOnce(desk.modify);
        QCOMPARE(shown.size(), 1);
        if (shown.first().text != QStringLiteral("修改业主信息成功!")) {
            QVERIFY2(shown.first().text.contains(QStringLiteral("数据库服务器")),
                     qPrintable(shown.first().text));
            QVERIFY(desk.modify->isVisible());
            shown = saveOnce(desk.modify);
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown.first().text, QStringLiteral("修改业主信息成功!"));
        }
        QCOMPARE(db.shownName(), servers.standby().folder() + QStringLiteral("/cards"));
        QCOMPARE(CardStore(servers.standby().address())
                     .findFirst("UserIcinfo", "卡号", "7")
                     ->value("姓名"),
                 QStringLiteral("李四"));
    }
};

QTEST_MAIN(TestOwnerSaveLostServer)
#include "test_owner_save_lost_server.moc"
