#include "core/store/tables/card_store.h"
#include "gui/main_window/main_window.h"
#include "gui/startup/startup.h"
#include "gui/widgets/message_box.h"
#include "support/login_window.h"
#include "support/server_database.h"
#include "support/widget_driver.h"
#include "support/window_shots.h"

#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// Answers the desk's password window as an operator would, one answer per
// time it comes up (none left: "取消"), and notes what it showed; cancels the
// login window as soon as "登录" can be used.
class PasswordAnswers : public QObject {
public:
    explicit PasswordAnswers(QStringList answers) : m_answers(std::move(answers)) {}

    QList<bool> toldWrong; // per time the window came up
    QStringList prompts;
    bool echoHidden = true;
    bool loginPossible = false;
    // Whether the login window was on screen beside the password window.
    bool loginBesidePassword = false;
    bool centred = true;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->objectName() == u"ServerPasswordDialog")
            answer(static_cast<QWidget*>(watched));
        if (test::cancelledOnceLoginPossible(watched, event))
            loginPossible = true;
        return false;
    }

private:
    void answer(QWidget* window) {
        toldWrong << window->findChild<QLabel*>(QStringLiteral("serverPasswordWrong"))
                         ->isVisibleTo(window);
        prompts << window->findChild<QLabel*>(QStringLiteral("serverPasswordPrompt"))->text();
        auto* box = window->findChild<QLineEdit*>(QStringLiteral("serverPassword"));
        echoHidden = echoHidden && box->echoMode() == QLineEdit::Password;
        for (QWidget* other : QApplication::topLevelWidgets())
            if (other->objectName() == u"TLoginForm" && other->isVisible())
                loginBesidePassword = true;
        const bool first = toldWrong.size() == 1;
        const std::optional<QString> typed =
            m_answers.isEmpty() ? std::nullopt : std::optional(m_answers.takeFirst());
        // Once the window is up and its loop runs.
        QMetaObject::invokeMethod(
            window,
            [this, window, box, first, typed] {
                const QPoint offCentre = window->frameGeometry().center() -
                                         window->screen()->availableGeometry().center();
                centred = centred && offCentre.manhattanLength() <= 2;
                if (first)
                    saveWindowShot(window, QStringLiteral("server-password"));
                if (typed)
                    typeInto(box, *typed);
                clickNamed(window, typed ? QStringLiteral("serverPasswordOk")
                                         : QStringLiteral("serverPasswordCancel"));
            },
            Qt::QueuedConnection);
    }

    QStringList m_answers;
};

// Every byte under folder, to look for a password in.
QByteArray everyByteUnder(const QString& folder) {
    QByteArray bytes;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll();
    }
    return bytes;
}

} // namespace

// A desk on a server whose role logs in with a password: the password comes
// from libpq's password file, or the desk asks for it in a window of its own
// and keeps it in memory only.
class TestServerPassword : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (testServer().isEmpty())
            QSKIP("needs the test server (CORVANTA_TEST_SERVER)");
        MessageBox::setAnswering(true);
    }
    void init() {
        m_config = freshDeskConfiguration();
        qputenv("PGPASSFILE", QFile::encodeName(m_dir.filePath(QStringLiteral("no-pgpass"))));
    }
    void cleanupTestCase() { MessageBox::setAnswering(false); }

    void theDeskAsksUntilTheServerLetsItIn_data() {
        QTest::addColumn<QString>("passwordInFile");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QList<bool>>("toldWrong");
        QTest::addColumn<bool>("loginPossible");
        QTest::newRow("wrong, then right") << QString() << QStringList{"not-it", kServerPassword}
                                           << QList<bool>{false, true} << true;
        QTest::newRow("right at once")
            << QString() << QStringList{kServerPassword} << QList<bool>{false} << true;
        QTest::newRow("cancelled") << QString() << QStringList{} << QList<bool>{false} << false;
        QTest::newRow("wrong, then cancelled")
            << QString() << QStringList{"not-it"} << QList<bool>{false, true} << false;
        QTest::newRow("from the password file")
            << kServerPassword << QStringList{} << QList<bool>{} << true;
        QTest::newRow("a wrong one in the password file")
            << QStringLiteral("stale") << QStringList{kServerPassword} << QList<bool>{true} << true;
    }
    void theDeskAsksUntilTheServerLetsItIn() {
        QFETCH(QString, passwordInFile);
        QFETCH(QStringList, answers);
        QFETCH(QList<bool>, toldWrong);
        QFETCH(bool, loginPossible);
        if (!passwordInFile.isNull()) {
            const QString passFile = m_dir.filePath(QStringLiteral("pgpass"));
            QFile file(passFile);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            file.write(
                QStringLiteral("*:*:cards_pw:corvanta_pw:%1\n").arg(passwordInFile).toUtf8());
            file.close();
            qputenv("PGPASSFILE", QFile::encodeName(passFile));
        }

        PasswordAnswers operatorAtTheDesk(answers);
        qApp->installEventFilter(&operatorAtTheDesk);
        const int status = runDesk(passwordServer(), m_dir.filePath(QStringLiteral("ports")));
        qApp->removeEventFilter(&operatorAtTheDesk);

        QCOMPARE(operatorAtTheDesk.toldWrong, toldWrong);
        // The password first, alone in the middle of the screen; the login
        // window only once it is answered.
        QVERIFY(!operatorAtTheDesk.loginBesidePassword);
        QVERIFY(operatorAtTheDesk.centred);
        QCOMPARE(operatorAtTheDesk.loginPossible, loginPossible);
        QCOMPARE(status, loginPossible ? 0 : kDeskDatabaseRefused);
        QVERIFY(operatorAtTheDesk.echoHidden);
        for (const QString& prompt : operatorAtTheDesk.prompts)
            QCOMPARE(prompt, QStringLiteral("数据库 %1 要求密码，请输入：")
                                 .arg(shownDatabaseName(passwordServer())));
        // Cancelling is the operator's choice, not a failure to tell.
        QVERIFY(MessageBox::takeShown().isEmpty());
        // Typed, it went nowhere but the connection.
        QVERIFY(!everyByteUnder(m_config).contains(kServerPassword.toUtf8()));
    }

    // The store takes a typed password for its connection, and says when the
    // server wants one it was not given or does not take.
    void theStoreTellsAPasswordProblem_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("trouble");
        QTest::newRow("none") << QString() << int(PasswordTrouble::Missing);
        QTest::newRow("wrong") << "not-it" << int(PasswordTrouble::Refused);
        QTest::newRow("right") << kServerPassword << int(PasswordTrouble::None);
    }
    void theStoreTellsAPasswordProblem() {
        QFETCH(QString, password);
        QFETCH(int, trouble);
        const CardStore db(passwordServer(), MissingFile::Create, password);
        QCOMPARE(int(db.passwordTrouble()), trouble);
        QCOMPARE(db.isOpen(), trouble == int(PasswordTrouble::None));
        QVERIFY(!db.openError().contains(kServerPassword));
        if (!db.isOpen())
            QVERIFY2(db.openError().contains(QStringLiteral("PGPASSFILE")),
                     qPrintable(db.openError()));
    }

    // The main window says which database it works on, and no password.
    void theMainWindowNamesItsDatabase() {
        CardStore db(passwordServer(), MissingFile::Create, kServerPassword);
        QVERIFY2(db.isOpen(), qPrintable(db.openError()));
        MainWindow form(db);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* label = form.findChild<QLabel*>(QStringLiteral("databaseLabel"));
        QVERIFY(label && label->isVisible());
        const QString socketFolder = readDatabaseAddress(testServer()).address.host;
        QCOMPARE(label->text(), QStringLiteral("数据库：%1/cards_pw").arg(socketFolder));
        QCOMPARE(label->toolTip(), label->text());
        QVERIFY(!label->text().contains(kServerPassword));
        saveWindowShot(&form, QStringLiteral("main-window-on-a-server"));
        MessageBox::takeShown();
    }

private:
    QTemporaryDir m_dir;
    QString m_config;
};

QTEST_MAIN(TestServerPassword)
#include "test_server_password.moc"
