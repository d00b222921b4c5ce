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
#include "support/table_rows.h"
#include "support/widget_driver.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

using namespace corvanta;
using namespace corvanta::test;

// An owner's change saved in the modify window while the desk's database
// server is stopped: the operator is told the server cannot be reached,
// nothing is stored, and the same save once the server is back stores it.
class TestOwnerSaveLostServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(!m_server.start().isEmpty(), "the test's own database server did not start");
        useChineseTexts();
        MessageBox::setAnswering(true);
        LoginUserName = QStringLiteral("admin");
    }
    void cleanupTestCase() { MessageBox::setAnswering(false); }

    void aSaveWhileTheServerIsDownIsToldAndTheNextOneStores() {
        CardStore db(m_server.address());
        QVERIFY2(db.isOpen(), qPrintable(db.openError()));
        addDevice(db, QStringLiteral("1"), QStringLiteral("A栋"));
        addOwner(db, QStringLiteral("7"),
                 {{"姓名", "张三"}, {"kzqname1", "A栋"}, {"lc1", floorFlags({1})}});
        MainWindow main(db);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        createRecordWindows(db, &main);
        auto* tab = namedChild<QWidget>(&main, QStringLiteral("ownerTab"));
        selectRow(namedChild<QTreeView>(tab, QStringLiteral("spSkinListViewYZ")), 0);
        clickNamed(tab, QStringLiteral("modifyOwnerButton"));
        QDialog* modify = recordWindow(&main, QStringLiteral("TModifyzinfoForm"));
        QVERIFY(modify->isVisible());
        namedChild<QLineEdit>(modify, QStringLiteral("YzName"))->setText(QStringLiteral("李四"));
        MessageBox::takeShown();

        QVERIFY(m_server.halt());
        clickNamed(modify, QStringLiteral("saveButton"));
        QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().text.startsWith(QStringLiteral("无法连接数据库服务器 ")),
                 qPrintable(shown.first().text));
        QVERIFY(modify->isVisible());

        QVERIFY(m_server.restart());
        QCOMPARE(CardStore(m_server.address()).findFirst("UserIcinfo", "卡号", "7")->value("姓名"),
                 QStringLiteral("张三"));
        clickNamed(modify, QStringLiteral("saveButton"));
        shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QStringLiteral("修改业主信息成功!"));
        QCOMPARE(CardStore(m_server.address()).findFirst("UserIcinfo", "卡号", "7")->value("姓名"),
                 QStringLiteral("李四"));
    }

private:
    OwnTestServer m_server;
};

QTEST_MAIN(TestOwnerSaveLostServer)
#include "test_owner_save_lost_server.moc"
