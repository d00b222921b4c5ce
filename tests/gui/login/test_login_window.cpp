/*
 * Drives LoginWindow against a CardStore in a temporary folder. init makes a new database file for
 * every test, with two accounts made through Accounts and a third row appended straight into the
 * login table with no password. Tests show the window through test::showLoginWindow, type into its
 * boxes by object name and click LoginButton. They then check the error label errorl, loginState,
 * the globals LoginUserName and LoginUserRight, and the rows in the SaveUser and login tables.
 * Several tests swap m_db for a fresh, read-only or unreachable file before showing the window.
 * cleanup drops the window before the database it was shown on.
 */
#include "core/desk/login_session.h"
#include "core/records/change_log.h"
#include "core/store/tables/accounts.h"
#include "core/store/tables/card_store.h"
#include "gui/login/login_window.h"
#include "gui/widgets/message_box.h"
#include "support/login_window.h"
#include "support/widget_driver.h"
#include "support/window_shots.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace corvanta;

// Drives the real login window: boxes found by name, the real buttons clicked.
class TestLoginWindow : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The login globals are cleared because a login accepted in an earlier test leaves them
        // set, and several checks expect LoginUserName to stay empty.
        MessageBox::setAnswering(true);
        LoginUserName.clear();
        LoginUserRight.clear();
        // ++m_serial gives login-1.db, login-2.db and so on, so no test starts from another's
        // file.
        m_path = m_dir.filePath(QStringLiteral("login-%1.db").arg(++m_serial));
        m_db = std::make_unique<CardStore>(m_path);
        Accounts accounts(*m_db);
        accounts.create(QStringLiteral("admin"), QStringLiteral("secret"), QStringLiteral("1"));
        accounts.create(QStringLiteral("张三"), QStringLiteral("o'pw"), QStringLiteral("0"));
        // An account from an older file whose password was stored empty.
        m_db->append(QStringLiteral("login"), {{"用户名", "legacy"}, {"用户权限", "0"}});
    }
    void cleanup() {
        m_form.reset();
        m_db.reset();
        MessageBox::setAnswering(false);
    }

    // checkResult is what checkLogin returns before the click, frmShow is loginState after the
    // click, and rememberedRows is the row count of SaveUser afterwards.
    void loginOutcomes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("remember");
        QTest::addColumn<int>("checkResult");
        QTest::addColumn<QString>("errorLine");
        QTest::addColumn<int>("frmShow");
        QTest::addColumn<int>("rememberedRows");

        const QString wrong = QStringLiteral("输入的密码错误！");
        const QString empty = QStringLiteral("密码不能为空！");
        // An accepted login without the tick gives checkLogin 1, an empty error line, loginState 1
        // and no SaveUser row. With the tick, as for 张三, it gives one row.
        QTest::newRow("accepted") << "admin"
                                  << "secret" << false << 1 << "" << 1 << 0;
        QTest::newRow("accepted, remembered") << "张三"
                                              << "o'pw" << true << 1 << "" << 1 << 1;
        // An empty name is ignored outright: checkLogin gives 0, no message appears, loginState
        // stays 0 and the tick stores nothing.
        QTest::newRow("empty name does nothing") << ""
                                                 << "secret" << true << 0 << "" << 0 << 0;
        // An empty password gives -2 and its own message, and loginState stays 0 rather than -1.
        QTest::newRow("empty password") << "admin"
                                        << "" << true << -2 << empty << 0 << 0;
        QTest::newRow("wrong password") << "admin"
                                        << "Secret" << true << -1 << wrong << -1 << 0;
        QTest::newRow("unknown user") << "ghost"
                                      << "secret" << false << -1 << wrong << -1 << 0;
        // The account with a stored empty password is no way in. Typing nothing is the
        // empty-password case (-2), and typing "x" is an ordinary wrong password (-1).
        QTest::newRow("stored empty, typed empty") << "legacy"
                                                   << "" << false << -2 << empty << 0 << 0;
        QTest::newRow("stored empty, typed any") << "legacy"
                                                 << "x" << false << -1 << wrong << -1 << 0;
    }
    void loginOutcomes() {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, remember);
        QFETCH(int, checkResult);
        QFETCH(QString, errorLine);
        QFETCH(int, frmShow);
        QFETCH(int, rememberedRows);

        showForm();
        type(QStringLiteral("UserName"), name);
        type(QStringLiteral("Password"), password);
        child<QCheckBox>(QStringLiteral("Remember"))->setChecked(remember);
        // checkLogin is called directly to read its code. The click that follows then runs the
        // window's own login path.
        QCOMPARE(m_form->checkLogin(), checkResult);
        clickLogin();

        QCOMPARE(child<QLabel>(QStringLiteral("errorl"))->text(), errorLine);
        QCOMPARE(m_form->loginState, frmShow);
        // The window stays visible and ends as Rejected unless the login was accepted, that is,
        // unless frmShow is 1.
        QCOMPARE(m_form->isVisible(), frmShow != 1);
        QCOMPARE(m_form->result(), frmShow == 1 ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(LoginUserName, frmShow == 1 ? name : QString());
        QCOMPARE(m_db->count(QStringLiteral("SaveUser")), rememberedRows);
        // None of these outcomes raises a message box; each is reported only in errorl.
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    void acceptedLoginSetsTheAccountsRights() {
        showForm();
        type(QStringLiteral("UserName"), QStringLiteral("张三"));
        type(QStringLiteral("Password"), QStringLiteral("o'pw"));
        clickLogin();
        QCOMPARE(LoginUserName, QStringLiteral("张三"));
        QCOMPARE(LoginUserRight, QStringLiteral("0"));
    }

    // Cancel after a refused password closes the window and keeps loginState at -1, with no user
    // set.
    void wrongPasswordThenCancelEndsWithoutLogin() {
        showForm();
        type(QStringLiteral("UserName"), QStringLiteral("admin"));
        type(QStringLiteral("Password"), QStringLiteral("nope"));
        clickLogin();
        child<QPushButton>(QStringLiteral("CancelButton"))->click();
        QVERIFY(!m_form->isVisible());
        QCOMPARE(m_form->loginState, -1);
        QVERIFY(LoginUserName.isEmpty());
    }

    // The same window accepts a corrected password after a refusal.
    void retryAfterWrongPasswordSucceeds() {
        showForm();
        type(QStringLiteral("UserName"), QStringLiteral("admin"));
        type(QStringLiteral("Password"), QStringLiteral("nope"));
        clickLogin();
        type(QStringLiteral("Password"), QStringLiteral("secret"));
        clickLogin();
        QCOMPARE(m_form->loginState, 1);
    }

    // With a remembered row, the window fills in the name, a non-empty password and the tick. It
    // also sets LoginUserRight already, but leaves loginState at 0 until the button is clicked.
    void rememberedLoginIsOfferedAndAccepted() {
        Accounts(*m_db).remember(QStringLiteral("张三"), QStringLiteral("0"));
        showForm();
        QCOMPARE(child<QLineEdit>(QStringLiteral("UserName"))->text(), QStringLiteral("张三"));
        QVERIFY(!child<QLineEdit>(QStringLiteral("Password"))->text().isEmpty());
        QVERIFY(child<QCheckBox>(QStringLiteral("Remember"))->isChecked());
        QCOMPARE(LoginUserRight, QStringLiteral("0"));
        QCOMPARE(m_form->loginState, 0); // offered, never logged in by itself
        clickLogin();
        QCOMPARE(m_form->loginState, 1);
        QCOMPARE(LoginUserName, QStringLiteral("张三"));
        QCOMPARE(m_db->count(QStringLiteral("SaveUser")), 1);
    }

    // Typing over the offered password makes the window check the typed text: first a refusal,
    // then acceptance with the real password.
    void typingOverTheRememberedLoginChecksThePassword() {
        Accounts(*m_db).remember(QStringLiteral("张三"), QStringLiteral("0"));
        showForm();
        type(QStringLiteral("Password"), QStringLiteral("wrong"));
        clickLogin();
        QCOMPARE(m_form->loginState, -1);
        type(QStringLiteral("Password"), QStringLiteral("o'pw"));
        clickLogin();
        QCOMPARE(m_form->loginState, 1);
    }

    void staleRememberedLoginFails_data() {
        QTest::addColumn<bool>("deleteAccount");
        QTest::newRow("password changed") << false;
        QTest::newRow("account deleted") << true;
    }
    // A remembered row whose account's password changed, or whose account was removed, still fills
    // in the name but is refused with the ordinary wrong-password message.
    void staleRememberedLoginFails() {
        QFETCH(bool, deleteAccount);
        Accounts accounts(*m_db);
        accounts.remember(QStringLiteral("张三"), QStringLiteral("0"));
        if (deleteAccount)
            accounts.remove(QStringLiteral("张三"));
        else
            accounts.changePassword(QStringLiteral("张三"), QStringLiteral("new"));
        showForm();
        QCOMPARE(child<QLineEdit>(QStringLiteral("UserName"))->text(), QStringLiteral("张三"));
        clickLogin();
        QCOMPARE(child<QLabel>(QStringLiteral("errorl"))->text(),
                 QStringLiteral("输入的密码错误！"));
        QCOMPARE(m_form->loginState, -1);
    }

    // Logging in with the tick cleared deletes the remembered row, so a newly made window starts
    // with empty boxes and no tick.
    void loginWithBoxClearForgetsTheRememberedRow() {
        Accounts(*m_db).remember(QStringLiteral("张三"), QStringLiteral("0"));
        showForm();
        child<QCheckBox>(QStringLiteral("Remember"))->setChecked(false);
        clickLogin();
        QCOMPARE(m_form->loginState, 1);
        QCOMPARE(m_db->count(QStringLiteral("SaveUser")), 0);
        // The next start shows empty boxes.
        m_form.reset();
        showForm();
        QVERIFY(child<QLineEdit>(QStringLiteral("UserName"))->text().isEmpty());
        QVERIFY(child<QLineEdit>(QStringLiteral("Password"))->text().isEmpty());
        QVERIFY(!child<QCheckBox>(QStringLiteral("Remember"))->isChecked());
    }

    // Typing another name empties the offered password. The single SaveUser row is then replaced
    // by admin's, with right "1" and a stored 密码 that is not the plain password.
    void rememberingAnotherUserReplacesTheRow() {
        Accounts(*m_db).remember(QStringLiteral("张三"), QStringLiteral("0"));
        showForm();
        type(QStringLiteral("UserName"), QStringLiteral("admin"));
        QVERIFY(child<QLineEdit>(QStringLiteral("Password"))->text().isEmpty());
        type(QStringLiteral("Password"), QStringLiteral("secret"));
        clickLogin();
        QCOMPARE(m_form->loginState, 1);
        const QList<Row> rows = m_db->rows(QStringLiteral("SaveUser"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value("用户名"), QStringLiteral("admin"));
        QCOMPARE(rows.first().value("用户权限"), QStringLiteral("1"));
        QVERIFY(rows.first().value("密码") != QStringLiteral("secret"));
    }

    // A file without accounts makes the window ask for a first administrator: PasswordAgain and
    // FirstAccountHint are shown. The fresh- prefix keeps the name apart from init's login- file.
    void newDatabaseAsksForTheFirstAdministrator() {
        m_db = std::make_unique<CardStore>(
            m_dir.filePath(QStringLiteral("fresh-%1.db").arg(m_serial)));
        showForm();
        QVERIFY(child<QLineEdit>(QStringLiteral("PasswordAgain"))->isVisible());
        QVERIFY(child<QLabel>(QStringLiteral("FirstAccountHint"))->isVisible());
        type(QStringLiteral("UserName"), QStringLiteral("boss"));
        type(QStringLiteral("Password"), QStringLiteral("pw-1"));
        type(QStringLiteral("PasswordAgain"), QStringLiteral("pw-2"));
        clickLogin();
        QCOMPARE(child<QLabel>(QStringLiteral("errorl"))->text(),
                 QStringLiteral("两次输入的密码不一致！"));
        // A mismatch between the two passwords stores no account.
        QCOMPARE(m_db->count(QStringLiteral("login")), 0);
        type(QStringLiteral("PasswordAgain"), QStringLiteral("pw-1"));
        clickLogin();
        QCOMPARE(m_form->loginState, 1);
        QCOMPARE(LoginUserName, QStringLiteral("boss"));
        // The first account gets right "1", and its single change log entry is a 新增 by itself
        // whose changes leave out 用户密码.
        QCOMPARE(Accounts(*m_db).rightOf(QStringLiteral("boss")), QStringLiteral("1"));
        QCOMPARE(Accounts(*m_db).checkPassword(QStringLiteral("boss"), QStringLiteral("pw-1")),
                 LoginAccepted);
        // The first account is logged as its own work, without its password.
        const QList<ChangeLogEntry> log = LoadChangeLog(*m_db);
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].operatorName, QStringLiteral("boss"));
        QCOMPARE(log[0].key, QStringLiteral("boss"));
        QCOMPARE(log[0].operation, QStringLiteral("新增"));
        QCOMPARE(ChangesToJson(log[0].changes).contains(QStringLiteral("用户密码")), false);
    }

    // The window came up on an empty file; another desk has created an
    // account since. No second first administrator is made, whatever its name.
    void firstAdministratorAfterAnotherDeskMadeOne_data() {
        // One row uses the same name the window will type (admin) and one uses a different name,
        // so the refusal cannot depend on a name clash.
        QTest::addColumn<QString>("otherName");
        QTest::newRow("same name") << "admin";
        QTest::newRow("other name") << "boss";
    }
    void firstAdministratorAfterAnotherDeskMadeOne() {
        QFETCH(QString, otherName);
        const QString path = m_dir.filePath(QStringLiteral("fresh-%1.db").arg(m_serial));
        m_db = std::make_unique<CardStore>(path);
        showForm();
        QVERIFY(child<QLineEdit>(QStringLiteral("PasswordAgain"))->isVisible());
        {
            // The other desk's store is scoped so it is closed before the window tries to create
            // its account.
            CardStore otherDesk(path);
            Accounts(otherDesk).create(otherName, QStringLiteral("theirs"), QStringLiteral("1"));
        }
        type(QStringLiteral("UserName"), QStringLiteral("admin"));
        type(QStringLiteral("Password"), QStringLiteral("mine"));
        type(QStringLiteral("PasswordAgain"), QStringLiteral("mine"));
        clickLogin();
        // The window refuses in errorl without a box, keeps loginState 0, adds no second account
        // and remembers nothing. It then switches itself to plain login mode.
        QVERIFY(MessageBox::takeShown().isEmpty());
        QCOMPARE(child<QLabel>(QStringLiteral("errorl"))->text(),
                 QStringLiteral("帐户已存在，请用已有帐户登录！"));
        QCOMPARE(m_form->loginState, 0);
        QCOMPARE(m_db->count(QStringLiteral("login")), 1);
        QCOMPARE(Accounts(*m_db).checkPassword(otherName, QStringLiteral("theirs")), LoginAccepted);
        QVERIFY(m_db->rows(QStringLiteral("SaveUser")).isEmpty());
        saveWindowShot(m_form.get(), QStringLiteral("login-accounts-exist"));

        // The window is a login window now: the other desk's account gets in.
        QVERIFY(!child<QLineEdit>(QStringLiteral("PasswordAgain"))->isVisible());
        // The account made by the other desk logs in through the same window.
        type(QStringLiteral("UserName"), otherName);
        type(QStringLiteral("Password"), QStringLiteral("theirs"));
        clickLogin();
        QCOMPARE(m_form->loginState, 1);
    }

    // A first administrator with no password typed gets the empty-password message, and no account
    // is stored.
    void firstAdministratorNeedsAPassword() {
        m_db = std::make_unique<CardStore>(
            m_dir.filePath(QStringLiteral("fresh-%1.db").arg(m_serial)));
        showForm();
        type(QStringLiteral("UserName"), QStringLiteral("boss"));
        clickLogin();
        QCOMPARE(child<QLabel>(QStringLiteral("errorl"))->text(), QStringLiteral("密码不能为空！"));
        QCOMPARE(m_db->count(QStringLiteral("login")), 0);
        QVERIFY(m_form->isVisible());
    }

    // A database that can only be read: the first administrator cannot be
    // stored, and the box says why in our words; an account gets in and the
    // remembered row is left as it is.
    void firstAdministratorOnAReadOnlyDatabaseIsToldWhy() {
        const QString path = m_dir.filePath(QStringLiteral("fresh-%1.db").arg(m_serial));
        // Opening the store and running a statement leaves a file at the path, which
        // setPermissions, verified just after, needs in order to succeed.
        CardStore(path).exec(QStringLiteral("PRAGMA user_version"));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
        m_db = std::make_unique<CardStore>(path);
        QVERIFY(m_db->isReadOnly());
        showForm();
        type(QStringLiteral("UserName"), QStringLiteral("boss"));
        type(QStringLiteral("Password"), QStringLiteral("pw-1"));
        type(QStringLiteral("PasswordAgain"), QStringLiteral("pw-1"));
        clickLogin();
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        // The one box names the read-only file by its path. loginState stays 0 and no account is
        // written.
        QCOMPARE(shown.first().text,
                 QStringLiteral("数据库文件 %1 是只读的，不能修改。").arg(path));
        QCOMPARE(m_form->loginState, 0);
        QCOMPARE(m_db->count(QStringLiteral("login")), 0);
    }

    // On a writable file this login would replace the remembered row, as
    // rememberingAnotherUserReplacesTheRow shows. Read-only, the login still succeeds without a
    // box, and the row stays 张三's.
    void loginToAReadOnlyDatabaseKeepsItsRememberedRow() {
        Accounts(*m_db).remember(QStringLiteral("张三"), QStringLiteral("0"));
        m_db.reset();
        QVERIFY(QFile::setPermissions(m_path, QFileDevice::ReadOwner));
        m_db = std::make_unique<CardStore>(m_path);
        showForm();
        type(QStringLiteral("UserName"), QStringLiteral("admin"));
        type(QStringLiteral("Password"), QStringLiteral("secret"));
        clickLogin();
        QVERIFY(MessageBox::takeShown().isEmpty());
        QCOMPARE(m_form->loginState, 1);
        QCOMPARE(LoginUserName, QStringLiteral("admin"));
        QCOMPARE(Accounts(*m_db).remembered()->userName, QStringLiteral("张三"));
    }

    void unreachableDatabaseReportsEveryAttempt() {
        // The file's folder does not exist, so showing the window raises one box, and every login
        // click raises another with caption 错误 while the window stays open at state 0.
        m_db =
            std::make_unique<CardStore>(m_dir.filePath(QStringLiteral("no/such/dir/CardDbase.db")));
        showForm();
        QCOMPARE(MessageBox::takeShown().size(), 1);
        type(QStringLiteral("UserName"), QStringLiteral("admin"));
        type(QStringLiteral("Password"), QStringLiteral("secret"));
        clickLogin();
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().caption, QStringLiteral("错误"));
        QCOMPARE(m_form->loginState, 0);
        QVERIFY(m_form->isVisible());
    }

    void windowLooksAsItShould() {
        showForm();
        // The fixed 552 by 324 size, no frame, the system name label, a masked password box, no
        // tick, and no PasswordAgain box because accounts exist.
        QCOMPARE(m_form->size(), QSize(552, 324));
        QVERIFY(m_form->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(m_form->findChild<QLabel*>(QStringLiteral("SystemName"))->text() ==
                QStringLiteral("Selvarin"));
        QCOMPARE(child<QLineEdit>(QStringLiteral("Password"))->echoMode(), QLineEdit::Password);
        QVERIFY(!child<QCheckBox>(QStringLiteral("Remember"))->isChecked());
        QVERIFY(!child<QLineEdit>(QStringLiteral("PasswordAgain"))->isVisible());
        saveWindowShot(m_form.get(), QStringLiteral("login"));
    }

    // The window is drawn before the desk opens its file: until it has the
    // accounts, neither a click nor Enter logs in or writes anything.
    void loginWaitsForTheDatabase() {
        // A remembered row exists, but the window is made without a database, so nothing can be
        // offered until useDatabase.
        Accounts(*m_db).remember(QStringLiteral("张三"), QStringLiteral("0"));
        m_form = std::make_unique<LoginWindow>();
        QSignalSpy painted(m_form.get(), &LoginWindow::firstPainted);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        // QTRY_COMPARE waits for the first paint, which emits firstPainted once.
        QTRY_COMPARE(painted.count(), 1);
        auto* logIn = child<QPushButton>(QStringLiteral("LoginButton"));
        QVERIFY(!logIn->isEnabled());
        QVERIFY(child<QLineEdit>(QStringLiteral("UserName"))->text().isEmpty());
        type(QStringLiteral("UserName"), QStringLiteral("admin"));
        type(QStringLiteral("Password"), QStringLiteral("secret"));
        // Both a click on the disabled button and Enter in the password box must do nothing before
        // the database is given.
        clickLogin();
        QTest::keyClick(child<QLineEdit>(QStringLiteral("Password")), Qt::Key_Return);
        QCOMPARE(m_form->loginState, 0);
        QVERIFY(m_form->isVisible());
        QVERIFY(LoginUserName.isEmpty());

        // Giving the database enables the button and fills in the remembered name, whose login
        // then succeeds.
        m_form->useDatabase(*m_db);
        QVERIFY(logIn->isEnabled());
        QCOMPARE(child<QLineEdit>(QStringLiteral("UserName"))->text(), QStringLiteral("张三"));
        clickLogin();
        QCOMPARE(m_form->loginState, 1);
        // Painted once: the signal came once.
        QCOMPARE(painted.count(), 1);
    }

private:
    template <typename T> T* child(const QString& name) {
        return namedChild<T>(m_form.get(), name);
    }
    void showForm() { test::showLoginWindow(m_form, *m_db); }
    void type(const QString& box, const QString& text) { typeInto(child<QLineEdit>(box), text); }
    void clickLogin() { clickNamed(m_form.get(), QStringLiteral("LoginButton")); }

    QTemporaryDir m_dir;
    // m_path keeps init's file name so loginToAReadOnlyDatabaseKeepsItsRememberedRow can reopen
    // that file after changing its permissions.
    QString m_path;
    int m_serial = 0;
    std::unique_ptr<CardStore> m_db;
    std::unique_ptr<LoginWindow> m_form;
};

QTEST_MAIN(TestLoginWindow)
#include "test_login_window.moc"
