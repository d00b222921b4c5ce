#include "core/desk/login_session.h"
#include "core/store/tables/accounts.h"
#include "core/store/tables/change_log_table.h"
#include "core/store/tables/owner_table.h"
#include "gui/login/login_window.h"
#include "gui/main_window/main_window.h"
#include "gui/widgets/chinese_texts.h"
#include "gui/widgets/message_box.h"
#include "support/database_fixture.h"
#include "support/widget_driver.h"
#include "support/window_shots.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace corvanta;

namespace {

// The login window on screen, once it may be used.
LoginWindow* shownLogin() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* login = qobject_cast<LoginWindow*>(window);
            login && login->isVisible() &&
            namedChild<QPushButton>(login, QStringLiteral("LoginButton"))->isEnabled())
            return login;
    return nullptr;
}

// Logs the operator in at the login window the switch brings, when it comes.
void logInWhenAsked(const QString& userName, const QString& password, bool* asked) {
    QTimer::singleShot(50, [=] {
        LoginWindow* login = shownLogin();
        if (!login) {
            logInWhenAsked(userName, password, asked);
            return;
        }
        *asked = true;
        saveWindowShot(login, QStringLiteral("switch-operator-login"));
        typeInto(namedChild<QLineEdit>(login, QStringLiteral("UserName")), userName);
        typeInto(namedChild<QLineEdit>(login, QStringLiteral("Password")), password);
        clickNamed(login, QStringLiteral("LoginButton"));
    });
}

} // namespace

// "切换操作员" hands the desk to the next operator without a restart.
class TestSwitchOperator : public QObject {
    Q_OBJECT

private slots:
    void init() {
        useChineseTexts();
        MessageBox::setAnswering(true);
        CardStore& db = m_fixture.freshDatabase();
        Accounts accounts(db);
        accounts.create(QStringLiteral("admin"), QStringLiteral("secret"), QStringLiteral("1"));
        accounts.create(QStringLiteral("李四"), QStringLiteral("pw4"), QStringLiteral("0"));
        LoginUserName = QStringLiteral("admin");
        db.setOperator(LoginUserName);
        m_fixture.addOwner(QStringLiteral("1"));
        m_window = std::make_unique<MainWindow>(db);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() {
        m_window.reset();
        m_fixture.close();
        MessageBox::takeShown();
        MessageBox::setAnswering(false);
    }

    void nextOperatorTakesOver_data() {
        QTest::addColumn<bool>("windowOpen");
        QTest::newRow("no window open") << false;
        QTest::newRow("a window open") << true;
    }
    void nextOperatorTakesOver() {
        QFETCH(bool, windowOpen);
        auto* open = new QDialog(m_window.get());
        if (windowOpen)
            open->show();
        MessageBox::takeShown();
        bool asked = false;
        logInWhenAsked(QStringLiteral("李四"), QStringLiteral("pw4"), &asked);
        clickNamed(m_window.get(), QStringLiteral("switchOperatorButton"));
        QVERIFY(asked);
        QVERIFY(m_window->isVisible());
        QVERIFY(!open->isVisible());
        QCOMPARE(MessageBox::takeShown().size(), windowOpen ? 1 : 0);
        QCOMPARE(namedChild<QLabel>(m_window.get(), QStringLiteral("loginuserp1"))->text(),
                 QStringLiteral("登录用户: 李四"));
        QCOMPARE(LoginUserName, QStringLiteral("李四"));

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

private:
    DatabaseFixture m_fixture;
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(TestSwitchOperator)
#include "test_switch_operator.moc"
