/*
 * Exercises Accounts over a fresh CardStore database for each test: creating users, checking
 * passwords and remembered-login tokens, changing passwords, and what ends up in the database
 * file. init gives every test function and data row its own empty database file inside one
 * temporary folder, so rows from one test never reach the next. Each test builds a CardStore on
 * that path and an Accounts on the store, and calls create before any check, remember or change.
 * Some expectations depend on testServer(): with a server configured, the remembered login is not
 * kept in the SaveUser table.
 */
#include "core/store/tables/accounts.h"
#include "core/store/tables/card_store.h"
#include "support/server_database.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace corvanta;
using namespace corvanta::test;

// The account rules below the login window: hashing, tokens, and what the
// database file ends up holding.
class TestAccounts : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and each data row; the pre-incremented serial gives
    // accounts-1.db, accounts-2.db and so on, so no file name is reused within m_dir.
    void init() {
        m_path = emptyDatabase(m_dir.filePath(QStringLiteral("accounts-%1.db").arg(++m_serial)));
    }

    // Each row pairs a typed password with the outcome expected against the stored password
    // Secret'1: only the exact text is accepted, and a null QString gives the empty-password
    // outcome rather than a wrong-password one.
    void passwordIsCheckedExactly_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("outcome");
        QTest::newRow("same") << QStringLiteral("Secret'1") << int(LoginAccepted);
        QTest::newRow("case differs") << QStringLiteral("secret'1") << int(LoginWrongPassword);
        QTest::newRow("trailing blank") << QStringLiteral("Secret'1 ") << int(LoginWrongPassword);
        QTest::newRow("empty") << QString() << int(LoginEmptyPassword);
    }
    void passwordIsCheckedExactly() {
        QFETCH(QString, typed);
        QFETCH(int, outcome);
        CardStore db(m_path);
        Accounts accounts(db);
        accounts.create(QStringLiteral("管理员"), QStringLiteral("Secret'1"), QStringLiteral("1"));
        QString right;
        // The right is expected back as 1 in every row, including the refused ones, so
        // checkPassword fills the out-parameter even when it refuses the password.
        QCOMPARE(int(accounts.checkPassword(QStringLiteral("管理员"), typed, &right)), outcome);
        QCOMPARE(right, QStringLiteral("1"));
    }

    void tokenSurvivesOnlyUntilThePasswordChanges() {
        CardStore db(m_path);
        Accounts accounts(db);
        accounts.create(QStringLiteral("op"), QStringLiteral("pw1"), QStringLiteral("0"));
        // remember needs an existing account; the token compared below is the one remembered()
        // returns afterwards.
        accounts.remember(QStringLiteral("op"), QStringLiteral("0"));
        const QString token = accounts.remembered()->token;
        QCOMPARE(accounts.checkToken(QStringLiteral("op"), token), LoginAccepted);
        // One appended character must be refused, so a token that merely starts with the right one
        // does not pass.
        QCOMPARE(accounts.checkToken(QStringLiteral("op"), token + QLatin1Char('0')),
                 LoginWrongPassword);
        // After the password changes, the earlier token is refused, so a remembered token holds
        // only while the password it was made under stays in force.
        accounts.changePassword(QStringLiteral("op"), QStringLiteral("pw2"));
        QCOMPARE(accounts.checkToken(QStringLiteral("op"), token), LoginWrongPassword);
        QCOMPARE(accounts.checkPassword(QStringLiteral("op"), QStringLiteral("pw2")),
                 LoginAccepted);
        QCOMPARE(accounts.checkPassword(QStringLiteral("op"), QStringLiteral("pw1")),
                 LoginWrongPassword);
    }

    // Remembering a second user replaces the first rather than adding to it, and the stored token
    // is not the password text itself.
    void rememberingKeepsOneRowWithoutThePassword() {
        CardStore db(m_path);
        Accounts accounts(db);
        accounts.create(QStringLiteral("a"), QStringLiteral("pa"), QStringLiteral("1"));
        accounts.create(QStringLiteral("b"), QStringLiteral("pb"), QStringLiteral("0"));
        accounts.remember(QStringLiteral("a"), QStringLiteral("1"));
        accounts.remember(QStringLiteral("b"), QStringLiteral("0"));
        const RememberedLogin remembered = *accounts.remembered();
        QCOMPARE(remembered.userName, QStringLiteral("b"));
        QCOMPARE(remembered.right, QStringLiteral("0"));
        QVERIFY(remembered.token != QStringLiteral("pb"));
        // With a file database, the single SaveUser row carries the remember flag 1; with a server
        // configured, the table stays empty.
        if (testServer().isEmpty()) {
            QCOMPARE(db.count(QStringLiteral("SaveUser")), 1);
            QCOMPARE(db.firstRow(QStringLiteral("SaveUser"))->value("记住标志"),
                     QStringLiteral("1"));
        } else {
            // On a server it is this desk's, kept beside the desk.
            QCOMPARE(db.count(QStringLiteral("SaveUser")), 0);
        }
        accounts.forget();
        QVERIFY(!accounts.remembered());
    }

    // Reads the raw bytes of the database file and of its -wal file, then checks that neither
    // password appears in UTF-8 or in UTF-16 form.
    void databaseFileHoldsNoPlainPassword() {
        SKIP_ON_SERVER();
        const QStringList passwords{QStringLiteral("Hunter2-plain"),
                                    QStringLiteral("密码明文测试")};
        {
            // The inner scope destroys the CardStore before the files are read.
            CardStore db(m_path);
            Accounts accounts(db);
            accounts.create(QStringLiteral("x"), passwords[0], QStringLiteral("1"));
            accounts.create(QStringLiteral("y"), QStringLiteral("first"), QStringLiteral("0"));
            accounts.changePassword(QStringLiteral("y"), passwords[1]);
            accounts.remember(QStringLiteral("x"), QStringLiteral("1"));
        }
        QByteArray bytes;
        // A -wal file exists only when write-ahead logging left data there; if it cannot be
        // opened, it is simply skipped.
        for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
            QFile file(m_path + suffix);
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll();
        }
        // Prevents a pass that proves nothing because no file could be read.
        QVERIFY(!bytes.isEmpty());
        for (const QString& password : passwords) {
            QVERIFY2(!bytes.contains(password.toUtf8()), qPrintable(password));
            // Each QChar is two bytes, so size() * 2 bytes cover the whole UTF-16 text in host
            // byte order.
            QVERIFY(!bytes.contains(QByteArray::fromRawData(
                reinterpret_cast<const char*>(password.utf16()), password.size() * 2)));
        }
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    int m_serial = 0;
};

QTEST_GUILESS_MAIN(TestAccounts)
#include "test_accounts.moc"
