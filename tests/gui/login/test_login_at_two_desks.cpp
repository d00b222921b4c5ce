#include "core/desk/login_session.h"
#include "core/store/tables/accounts.h"
#include "core/store/tables/card_store.h"
#include "gui/login/login_window.h"
#include "gui/widgets/message_box.h"
#include "support/login_window.h"
#include "support/server_database.h"
#include "support/widget_driver.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace corvanta;
using namespace corvanta::test;

// Two desks' login windows on one database, each desk with a configuration
// folder of its own. On a server the remembered login is the desk's: each
// window offers the operator who ticked "记住" there. A file keeps one for
// every desk that opens it.
class TestLoginAtTwoDesks : public QObject {
    Q_OBJECT

private slots:
    void init() {
        MessageBox::setAnswering(true);
        m_db =
            std::make_unique<CardStore>(emptyDatabase(m_dir.filePath(QStringLiteral("desks.db"))));
        Accounts accounts(*m_db);
        accounts.create(QStringLiteral("admin"), QStringLiteral("secret"), QStringLiteral("1"));
        accounts.create(QStringLiteral("张三"), QStringLiteral("o'pw"), QStringLiteral("0"));
    }
    void cleanup() {
        m_form.reset();
        m_db.reset();
        QVERIFY(MessageBox::takeShown().isEmpty());
        MessageBox::setAnswering(false);
    }

    void eachDeskOffersItsOwnRememberedLogin() {
        const bool apart = !testServer().isEmpty();
        beDesk(m_deskA);
        logIn(QStringLiteral("张三"), QStringLiteral("o'pw"));

        beDesk(m_deskB);
        showForm();
        QCOMPARE(child<QLineEdit>(QStringLiteral("UserName"))->text(),
                 apart ? QString() : QStringLiteral("张三"));
        QCOMPARE(child<QCheckBox>(QStringLiteral("Remember"))->isChecked(), !apart);
        logIn(QStringLiteral("admin"), QStringLiteral("secret"));

        // Desk A's window offers its operator, whose remembered login gets in.
        beDesk(m_deskA);
        showForm();
        const QString offered = apart ? QStringLiteral("张三") : QStringLiteral("admin");
        QCOMPARE(child<QLineEdit>(QStringLiteral("UserName"))->text(), offered);
        QVERIFY(!child<QLineEdit>(QStringLiteral("Password"))->text().isEmpty());
        clickNamed(m_form.get(), QStringLiteral("LoginButton"));
        QCOMPARE(m_form->loginState, 1);
        QCOMPARE(LoginUserName, offered);
    }

private:
    static void beDesk(const QTemporaryDir& folder) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
    }
    template <typename T> T* child(const QString& name) {
        return namedChild<T>(m_form.get(), name);
    }
    void showForm() { showLoginWindow(m_form, *m_db); }
    // A login with "记住" ticked, typed over whatever the window offered.
    void logIn(const QString& name, const QString& password) {
        showForm();
        typeInto(child<QLineEdit>(QStringLiteral("UserName")), name);
        typeInto(child<QLineEdit>(QStringLiteral("Password")), password);
        child<QCheckBox>(QStringLiteral("Remember"))->setChecked(true);
        clickNamed(m_form.get(), QStringLiteral("LoginButton"));
        QCOMPARE(m_form->loginState, 1);
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_deskA;
    QTemporaryDir m_deskB;
    std::unique_ptr<CardStore> m_db;
    std::unique_ptr<LoginWindow> m_form;
};

QTEST_MAIN(TestLoginAtTwoDesks)
#include "test_login_at_two_desks.moc"
