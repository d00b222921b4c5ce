#include "core/store/tables/accounts.h"
#include "core/store/tables/card_store.h"
#include "gui/startup/startup.h"
#include "gui/widgets/message_box.h"
#include "support/database_files.h"
#include "support/login_window.h"
#include "support/refused_database_options.h"
#include "support/table_rows.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace corvanta;

namespace {

// Watches the desk's login window come up: whether the database file was
// there when the window was first drawn, and whether "登录" ever became
// usable. It cancels the window as soon as it is.
class LoginWatcher : public QObject {
public:
    explicit LoginWatcher(const QString& databasePath) : m_databasePath(databasePath) {}

    bool painted = false;
    bool fileAtFirstPaint = false;
    bool loginPossible = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->objectName() == u"TLoginForm" && !painted) {
            painted = true;
            fileAtFirstPaint = QFile::exists(m_databasePath);
        }
        if (test::cancelledOnceLoginPossible(watched, event))
            loginPossible = true;
        return false;
    }

private:
    QString m_databasePath;
};

// Logs in as admin as soon as "登录" can be used; when the main window is
// shown, takes the boxes shown so far and closes the window once whatever the
// desk queued on showing it has run.
class DeskVisit : public QObject {
public:
    bool mainShown = false;
    QList<MessageBox::Shown> beforeMain;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange && watched->objectName() == u"LoginButton")
            if (auto* button = qobject_cast<QPushButton*>(watched); button->isEnabled()) {
                QWidget* login = button->window();
                login->findChild<QLineEdit*>(QStringLiteral("UserName"))->setText("admin");
                login->findChild<QLineEdit*>(QStringLiteral("Password"))->setText("secret");
                QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
            }
        if (event->type() == QEvent::Show && watched->inherits("corvanta::MainWindow") &&
            !mainShown) {
            mainShown = true;
            beforeMain = MessageBox::takeShown();
            auto* window = static_cast<QWidget*>(watched);
            QTimer::singleShot(0, window,
                               [window] { QTimer::singleShot(0, window, &QWidget::close); });
        }
        return false;
    }
};

// A database with the account DeskVisit logs in with.
void makeDeskDatabase(const QString& path) {
    CardStore db(path);
    Accounts(db).create(QStringLiteral("admin"), QStringLiteral("secret"), QStringLiteral("1"));
}

const QFileDevice::Permissions kOthersMayTouch = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                 QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                 QFileDevice::WriteOther | QFileDevice::ExeOther;

} // namespace

// The desk program itself: it creates its database on first start and then
// waits at the login window; nothing else happens before someone logs in.
class TestDeskStart : public QObject {
    Q_OBJECT

private slots:
    void firstStartCreatesTheDatabaseAndWaitsForALogin() {
        QTemporaryDir dir;
        const QString database = dir.filePath(QStringLiteral("estate.db"));
        QProcess desk;
        desk.setWorkingDirectory(dir.path());
        desk.start(QStringLiteral(CORVANTA_PATH), {QStringLiteral("--database"), database});
        QVERIFY(desk.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(database), 20000);
        QVERIFY2(!desk.waitForFinished(1500), "the desk ended instead of showing the login");
        desk.kill();
        desk.waitForFinished();

        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("CardDbase.db"))));
        CardStore db(database);
        QVERIFY(db.isOpen());
        QCOMPARE(db.count(QStringLiteral("config")), 1);
        QCOMPARE(db.count(QStringLiteral("login")), 0);
        // It holds password hashes and the remembered-login token.
        QCOMPARE(QFile::permissions(database) & kOthersMayTouch, QFileDevice::Permissions());
    }

    // Start-up with each kind of file: the login window is drawn first, then
    // only a missing file is created; every other file that is no usable card
    // database ends the desk after its message, before a login could write
    // into it, and keeps every byte.
    void databaseFileAtStartUp_data() { addDatabaseFileRows(); }
    void databaseFileAtStartUp() {
        QFETCH(int, file);
        QFETCH(QStringList, refusal);
        QTemporaryDir dir;
        const QString database = dir.filePath(QStringLiteral("CardDbase.db"));
        QVERIFY(makeDatabaseFile(DatabaseFile(file), database));
        const QByteArray before = fileBytes(database);
        const QStringList entriesBefore = folderEntries(dir.path());

        MessageBox::setAnswering(true);
        LoginWatcher watcher(database);
        qApp->installEventFilter(&watcher);
        const int status = runDesk(database, dir.filePath(QStringLiteral("ports")));
        qApp->removeEventFilter(&watcher);
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        MessageBox::setAnswering(false);

        QVERIFY(watcher.painted);
        if (DatabaseFile(file) == DatabaseFile::Missing)
            QVERIFY2(!watcher.fileAtFirstPaint, "the file was made before the window was drawn");
        if (refusal.isEmpty()) {
            QVERIFY(watcher.loginPossible);
            QVERIFY(shown.isEmpty());
            QCOMPARE(status, 0);
            CardStore db(database, MissingFile::Refuse);
            QVERIFY2(db.isOpen(), qPrintable(db.openError()));
            QCOMPARE(db.count(QStringLiteral("config")), 1);
            QCOMPARE(QFile::permissions(database) & kOthersMayTouch, QFileDevice::Permissions());
            return;
        }
        QVERIFY(!watcher.loginPossible);
        QCOMPARE(status, kDeskDatabaseRefused);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().caption, QStringLiteral("错误"));
        for (const QString& words : refusal)
            QVERIFY2(shown.first().text.contains(words), qPrintable(shown.first().text));
        QVERIFY(fileBytes(database) == before);
        QCOMPARE(folderEntries(dir.path()), entriesBefore);
    }

    // Owners of one card number in different writings, or buildings of one
    // device number, from a file made before they were refused: the desk
    // opens as before and, once its window is up, names them in one box.
    void sharedNumbersAreToldOnceAfterLogin_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("lastLine");
        QTest::newRow("owners' card numbers") << "UserIcinfo"
                                              << "业主：“7”（张三）、“007”（李四）";
        QTest::newRow("buildings' device numbers") << "controlinfo"
                                                   << "A座（设备编号 7）、C座（设备编号 07）";
    }
    void sharedNumbersAreToldOnceAfterLogin() {
        QFETCH(QString, table);
        QFETCH(QString, lastLine);
        QTemporaryDir dir;
        const QString database = dir.filePath(QStringLiteral("CardDbase.db"));
        makeDeskDatabase(database);
        {
            CardStore db(database);
            if (table == u"UserIcinfo") {
                addOwner(db, "7", {{"姓名", "张三"}});
                addOwner(db, "8", {{"姓名", "赵六"}});
                addOwner(db, "007", {{"姓名", "李四"}});
            } else {
                addDevice(db, QStringLiteral("7"), QStringLiteral("A座"));
                addDevice(db, QStringLiteral("8"), QStringLiteral("B座"));
                addDevice(db, QStringLiteral("07"), QStringLiteral("C座"));
            }
        }
        const QList<MessageBox::Shown> shown = visitDesk(database);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().caption, QStringLiteral("警告"));
        QVERIFY2(shown.first().text.endsWith(u'\n' + lastLine), qPrintable(shown.first().text));
        CardStore db(database);
        QCOMPARE(db.count(table), 3);
    }

    void aDeskWithoutSharedNumbersSaysNothing() {
        QTemporaryDir dir;
        const QString database = dir.filePath(QStringLiteral("CardDbase.db"));
        makeDeskDatabase(database);
        QVERIFY(visitDesk(database).isEmpty());
    }

    // A database the desk may only read: the operator logs in and is told,
    // once the window is up, that it can be looked at but not changed.
    void readOnlyDatabaseIsToldAfterLogin() {
        QTemporaryDir dir;
        const QString database = dir.filePath(QStringLiteral("CardDbase.db"));
        makeDeskDatabase(database);
        QVERIFY(QFile::setPermissions(database, QFileDevice::ReadOwner));
        const QByteArray before = fileBytes(database);
        const QList<MessageBox::Shown> shown = visitDesk(database);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().caption, QStringLiteral("警告"));
        QVERIFY2(shown.first().text.startsWith(
                     QStringLiteral("数据库文件 %1 是只读的：可以查看其中的记录，但不能修改")
                         .arg(database)),
                 qPrintable(shown.first().text));
        QVERIFY(fileBytes(database) == before);
    }

    void databaseAddressesItCannotUseAreRefused_data() { test::addRefusedDatabaseOptionRows(); }
    void databaseAddressesItCannotUseAreRefused() {
        QFETCH(QString, database);
        QFETCH(QString, told);
        QProcess desk;
        desk.start(QStringLiteral(CORVANTA_PATH), {QStringLiteral("--database"), database});
        QVERIFY(desk.waitForFinished(20000));
        QCOMPARE(desk.exitCode(), 64);
        const QString err = QString::fromUtf8(desk.readAllStandardError());
        QVERIFY2(err.contains("corvanta: " + told), qPrintable(err));
        QVERIFY(!err.contains("s3cret"));
    }

    void helpNamesTheOptions() {
        QProcess desk;
        desk.start(QStringLiteral(CORVANTA_PATH), {QStringLiteral("--help")});
        QVERIFY(desk.waitForFinished(20000));
        QCOMPARE(desk.exitCode(), 0);
        const QString help = QString::fromUtf8(desk.readAllStandardOutput());
        QVERIFY(help.contains(QStringLiteral("--database <PATH>")));
        QVERIFY(help.contains(QStringLiteral("--ports <DIR>")));
        QVERIFY(help.contains(QStringLiteral("--desk <NAME>")));
    }

    // A terminal without a display, as over ssh: no platform named, no X
    // server, no Wayland.
    void commandLineNeedsNoDisplay_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("answer");
        QTest::newRow("--help") << QStringLiteral("--help") << QStringLiteral("--database <PATH>");
        QTest::newRow("--version")
            << QStringLiteral("--version") << QStringLiteral("corvanta 1.07");
    }
    void commandLineNeedsNoDisplay() {
        QFETCH(QString, option);
        QFETCH(QString, answer);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("DISPLAY"),
                                    QStringLiteral("WAYLAND_DISPLAY")})
            environment.remove(name);
        QProcess desk;
        desk.setProcessEnvironment(environment);
        desk.start(QStringLiteral(CORVANTA_PATH), {option});
        QVERIFY(desk.waitForFinished(20000));
        QCOMPARE(desk.exitStatus(), QProcess::NormalExit);
        QCOMPARE(desk.exitCode(), 0);
        const QString out = QString::fromUtf8(desk.readAllStandardOutput());
        QVERIFY2(out.contains(answer), qPrintable(out));
    }

private:
    // Runs the desk on database through a login; the boxes shown after its
    // main window came up.
    QList<MessageBox::Shown> visitDesk(const QString& database) {
        MessageBox::setAnswering(true);
        DeskVisit visit;
        qApp->installEventFilter(&visit);
        const int status =
            runDesk(database, QFileInfo(database).absoluteDir().filePath(QStringLiteral("ports")));
        qApp->removeEventFilter(&visit);
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        MessageBox::setAnswering(false);
        [&] {
            QCOMPARE(status, 0);
            QVERIFY(visit.mainShown);
            QVERIFY(visit.beforeMain.isEmpty());
        }();
        return shown;
    }
};

QTEST_MAIN(TestDeskStart)
#include "test_desk_start.moc"
