#include "core/base/clock.h"
#include "core/desk/login_session.h"
#include "core/store/tables/accounts.h"
#include "core/store/tables/card_store.h"
#include "core/store/tables/change_log_table.h"
#include "core/store/tables/login_guard.h"
#include "gui/local_config/accounts_page.h"
#include "gui/login/login_window.h"
#include "gui/widgets/message_box.h"
#include "support/login_window.h"
#include "support/server_database.h"
#include "support/shown_boxes.h"
#include "support/widget_driver.h"
#include "support/window_shots.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>

using namespace corvanta;
using namespace corvanta::test;

namespace {
const QString kWrong = QStringLiteral("输入的密码错误！");
QString lockedFor(int minutes) {
    return QStringLiteral("登录失败次数过多，请在 %1 分钟后再试。").arg(minutes);
}
} // namespace

// Wrong passwords lock a typed name for every desk on the database: two
// desks, each with a connection of its own, count together.
class TestLoginGuard : public QObject {
    Q_OBJECT

private slots:
    void init() {
        MessageBox::setAnswering(true);
        Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
        const QString address =
            emptyDatabase(m_dir.filePath(QStringLiteral("guard-%1.db").arg(++m_serial)));
        m_deskA = std::make_unique<CardStore>(address);
        m_deskB = std::make_unique<CardStore>(address);
        m_deskB->setDesk(QStringLiteral("desk-b"));
        Accounts accounts(*m_deskA);
        accounts.create(QStringLiteral("admin"), QStringLiteral("secret"), QStringLiteral("1"));
        accounts.create(QStringLiteral("张三"), QStringLiteral("right-pw"), QStringLiteral("0"));
    }
    void cleanup() {
        m_form.reset();
        m_deskA.reset();
        m_deskB.reset();
        Clock::reset();
        QVERIFY(MessageBox::takeShown().isEmpty());
        MessageBox::setAnswering(false);
    }

    // An unknown name is counted and told the same as an account's, so the
    // window never tells which names exist.
    void fiveWrongPasswordsLockTheNameAtEveryDesk_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("account") << QStringLiteral("张三");
        QTest::newRow("unknown name") << QStringLiteral("nobody");
    }
    void fiveWrongPasswordsLockTheNameAtEveryDesk() {
        QFETCH(QString, name);
        for (int attempt = 1; attempt <= 4; ++attempt)
            QCOMPARE(tryLogin(*m_deskA, name, QStringLiteral("guess")), kWrong);
        // The fifth, at the other desk, locks the name for both.
        QCOMPARE(tryLogin(*m_deskB, name, QStringLiteral("guess")), lockedFor(5));
        saveWindowShot(m_form.get(), QStringLiteral("login-locked"));
        Clock::setFixed(Clock::now().addSecs(61));
        QCOMPARE(tryLogin(*m_deskA, name, QStringLiteral("right-pw")), lockedFor(4));
        QCOMPARE(m_form->loginState, -1);
        // Other names are not locked.
        QCOMPARE(tryLogin(*m_deskA, QStringLiteral("admin"), QStringLiteral("secret")), QString());
        QCOMPARE(m_form->loginState, 1);

        const QList<ChangeLogEntry> locks = lockRows(name);
        QCOMPARE(locks.size(), 1);
        QCOMPARE(locks[0].operation, change_operation::kLock);
        QCOMPARE(locks[0].desk, QStringLiteral("desk-b"));
        QCOMPARE(locks[0].changes.last().after.value_or(QString()),
                 QStringLiteral("2026-12-14 09:05:00"));
    }

    // Once the five minutes are over, the right password gets in, and the
    // end of the lock is in the change log.
    void theLockEndsAfterFiveMinutes() {
        const QString name = QStringLiteral("张三");
        for (int attempt = 1; attempt <= 5; ++attempt)
            tryLogin(*m_deskA, name, QStringLiteral("guess"));
        Clock::setFixed(Clock::now().addSecs(5 * 60));
        QCOMPARE(tryLogin(*m_deskB, name, QStringLiteral("right-pw")), QString());
        QCOMPARE(m_form->loginState, 1);
        const QList<ChangeLogEntry> rows = lockRows(name);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].operation, change_operation::kUnlock);
        QCOMPARE(rows[0].changes.first().before.value_or(QString()),
                 QStringLiteral("2026-12-14 09:05:00"));
    }

    // Only wrong passwords in a row count.
    void aRightPasswordBeforeTheFifthStartsTheCountAgain() {
        const QString name = QStringLiteral("张三");
        for (int attempt = 1; attempt <= 4; ++attempt)
            tryLogin(*m_deskA, name, QStringLiteral("guess"));
        QCOMPARE(tryLogin(*m_deskB, name, QStringLiteral("right-pw")), QString());
        for (int attempt = 1; attempt <= 4; ++attempt)
            QCOMPARE(tryLogin(*m_deskA, name, QStringLiteral("guess")), kWrong);
        QVERIFY(lockRows(name).isEmpty());
    }

    // The remembered login's token is no guess: a stale one, after the
    // password changed at another desk, is refused as before but never
    // counted.
    void aRememberedLoginIsNotCounted() {
        const QString name = QStringLiteral("张三");
        showLoginWindow(m_form, *m_deskA);
        typeInto(namedChild<QLineEdit>(m_form.get(), QStringLiteral("UserName")), name);
        typeInto(namedChild<QLineEdit>(m_form.get(), QStringLiteral("Password")),
                 QStringLiteral("right-pw"));
        namedChild<QCheckBox>(m_form.get(), QStringLiteral("Remember"))->setChecked(true);
        clickNamed(m_form.get(), QStringLiteral("LoginButton"));
        QCOMPARE(m_form->loginState, 1);
        Accounts(*m_deskB).changePassword(name, QStringLiteral("new-pw"));

        for (int attempt = 1; attempt <= kFailuresBeforeLock + 1; ++attempt) {
            showLoginWindow(m_form, *m_deskA);
            QCOMPARE(namedChild<QLineEdit>(m_form.get(), QStringLiteral("UserName"))->text(), name);
            clickNamed(m_form.get(), QStringLiteral("LoginButton"));
            QCOMPARE(namedChild<QLabel>(m_form.get(), QStringLiteral("errorl"))->text(), kWrong);
        }
        QCOMPARE(LoginGuard(*m_deskA).minutesLocked(name), 0);
        QCOMPARE(tryLogin(*m_deskA, name, QStringLiteral("new-pw")), QString());
        QCOMPARE(m_form->loginState, 1);
    }

    // An administrator at one desk lifts the lock another desk set.
    void anAdministratorUnlocksTheName() {
        const QString name = QStringLiteral("张三");
        for (int attempt = 1; attempt <= 5; ++attempt)
            tryLogin(*m_deskB, name, QStringLiteral("guess"));

        LoginUserName = QStringLiteral("admin");
        m_deskA->setOperator(QStringLiteral("admin"));
        AccountsPage page(*m_deskA);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        clickNamed(&page, QStringLiteral("manageAccountsLink"));
        auto* list = namedChild<QTreeWidget>(&page, QStringLiteral("zhlist"));
        const QList<QTreeWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        found[0]->setSelected(true);
        saveWindowShot(&page, QStringLiteral("accounts-page-unlock"));
        clickNamed(&page, QStringLiteral("unlockAccountButton"));
        QCOMPARE(takeShownBoxes(), QStringList{QStringLiteral("提示|帐户 张三 已解除锁定。")});

        QCOMPARE(tryLogin(*m_deskB, name, QStringLiteral("right-pw")), QString());
        QCOMPARE(m_form->loginState, 1);
        const QList<ChangeLogEntry> rows = lockRows(name);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].operation, change_operation::kUnlock);
        QCOMPARE(rows[0].operatorName, QStringLiteral("admin"));
    }

private:
    // A fresh login window at the desk, the name and password typed and "登录"
    // pressed; what its error line then says.
    QString tryLogin(CardStore& desk, const QString& name, const QString& password) {
        showLoginWindow(m_form, desk);
        typeInto(namedChild<QLineEdit>(m_form.get(), QStringLiteral("UserName")), name);
        typeInto(namedChild<QLineEdit>(m_form.get(), QStringLiteral("Password")), password);
        clickNamed(m_form.get(), QStringLiteral("LoginButton"));
        return namedChild<QLabel>(m_form.get(), QStringLiteral("errorl"))->text();
    }
    // The name's lock and unlock rows of the change log, newest first.
    QList<ChangeLogEntry> lockRows(const QString& name) const {
        QList<ChangeLogEntry> rows;
        for (const ChangeLogEntry& entry :
             changeLogRecords(*m_deskA, {QStringLiteral("login"), name, {}, {}, {}, {}}))
            if (entry.operation == change_operation::kLock ||
                entry.operation == change_operation::kUnlock)
                rows << entry;
        return rows;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<CardStore> m_deskA;
    std::unique_ptr<CardStore> m_deskB;
    std::unique_ptr<LoginWindow> m_form;
    int m_serial = 0;
};

QTEST_MAIN(TestLoginGuard)
#include "test_login_guard.moc"
