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
#include <QUrl>

using namespace corvanta;
using namespace corvanta::test;

// An estate's server with a streaming standby, both named in the desk's
// address: the primary goes, the standby is promoted, and the open desk's
// next save is stored there without a restart, after at most one word about
// the lost connection.
class TestOwnerSaveFailover : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(!m_primary.start().isEmpty(), "the primary did not start");
        // The standby copies the primary's database, so the tables come first.
        CardStore setUp(m_primary.address());
        QVERIFY2(setUp.isOpen(), qPrintable(setUp.openError()));
        QVERIFY2(!m_standby.startStandbyOf(m_primary).isEmpty(), "the standby did not start");
        useChineseTexts();
        MessageBox::setAnswering(true);
        LoginUserName = QStringLiteral("admin");
    }
    void cleanupTestCase() { MessageBox::setAnswering(false); }

    void theNextSaveGoesToThePromotedStandby() {
        const auto folder = [](const OwnTestServer& server) {
            return QString::fromUtf8(QUrl::toPercentEncoding(server.folder()));
        };
        CardStore db(QStringLiteral("postgresql://corvanta@%1,%2/cards"
                                    "?target_session_attrs=read-write&connect_timeout=5")
                         .arg(folder(m_primary), folder(m_standby)));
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
        // What the primary acknowledged reaches the standby before it goes.
        QTRY_COMPARE_WITH_TIMEOUT(
            CardStore(m_standby.address(), MissingFile::Refuse).count("UserIcinfo", "卡号", "7"), 1,
            30000);

        QVERIFY(m_primary.halt());
        QVERIFY(m_standby.promote());

        // The first save may meet the session that went with the primary.
        clickNamed(modify, QStringLiteral("saveButton"));
        QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        if (shown.first().text != QStringLiteral("修改业主信息成功!")) {
            QVERIFY2(shown.first().text.contains(QStringLiteral("数据库服务器")),
                     qPrintable(shown.first().text));
            QVERIFY(modify->isVisible());
            clickNamed(modify, QStringLiteral("saveButton"));
            shown = MessageBox::takeShown();
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown.first().text, QStringLiteral("修改业主信息成功!"));
        }
        QCOMPARE(db.shownName(), m_standby.folder() + QStringLiteral("/cards"));
        QCOMPARE(CardStore(m_standby.address()).findFirst("UserIcinfo", "卡号", "7")->value("姓名"),
                 QStringLiteral("李四"));
    }

private:
    OwnTestServer m_primary;
    OwnTestServer m_standby;
};

QTEST_MAIN(TestOwnerSaveFailover)
#include "test_owner_save_failover.moc"
