#include "core/desk/settings_rules.h"
#include "core/store/tables/accounts.h"
#include "core/store/tables/card_store.h"
#include "core/store/tables/config_table.h"
#include "core/store/tables/desk_settings.h"
#include "support/file_mode.h"
#include "support/server_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace corvanta;
using namespace corvanta::test;

namespace {

enum class Setting { Port, RememberedLogin, WriteCheck };

// This process is the desk whose configuration folder is folder.
void beDesk(const QTemporaryDir& folder) {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
}

// Desk value: what that desk sets; read back as one text.
void set(CardStore& db, Setting setting, const QString& value) {
    switch (setting) {
    case Setting::Port:
        savePortName(db, value);
        break;
    case Setting::RememberedLogin:
        Accounts(db).remember(value, QStringLiteral("0"));
        break;
    case Setting::WriteCheck:
        saveVerifyAfterWrite(db, value == u"1");
        break;
    }
}

QString read(CardStore& db, Setting setting) {
    switch (setting) {
    case Setting::Port:
        return loadPortName(db);
    case Setting::RememberedLogin: {
        const std::optional<RememberedLogin> remembered = Accounts(db).remembered();
        return remembered ? remembered->userName : QString();
    }
    case Setting::WriteCheck:
        return loadVerifyAfterWrite(db) ? QStringLiteral("1") : QStringLiteral("0");
    }
    return QString();
}

bool onServer() {
    return !testServer().isEmpty();
}

} // namespace

// Two desks on one database, each with a configuration folder of its own: on
// a server, what belongs to a desk is that desk's alone; everything in a file
// stays shared, as does every setting of the estate.
class TestDeskSettings : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_deskA = std::make_unique<QTemporaryDir>();
        m_deskB = std::make_unique<QTemporaryDir>();
        m_path = emptyDatabase(m_dir.filePath(QStringLiteral("desks-%1.db").arg(++m_serial)));
        beDesk(*m_deskA);
        CardStore db(m_path);
        Accounts accounts(db);
        accounts.create(QStringLiteral("甲"), QStringLiteral("pa"), QStringLiteral("1"));
        accounts.create(QStringLiteral("乙"), QStringLiteral("pb"), QStringLiteral("0"));
    }

    void whatBelongsToADesk_data() {
        QTest::addColumn<int>("setting");
        QTest::addColumn<bool>("desksOwn");
        QTest::addColumn<QString>("untouched");
        QTest::addColumn<QString>("valueA");
        QTest::addColumn<QString>("valueB");
        QTest::newRow("reader port") << int(Setting::Port) << true << "COM1"
                                     << "COM3"
                                     << "COM5";
        QTest::newRow("remembered login") << int(Setting::RememberedLogin) << true << ""
                                          << "甲"
                                          << "乙";
        QTest::newRow("write-check tick") << int(Setting::WriteCheck) << false << "1"
                                          << "0"
                                          << "1";
    }
    void whatBelongsToADesk() {
        QFETCH(int, setting);
        QFETCH(bool, desksOwn);
        QFETCH(QString, untouched);
        QFETCH(QString, valueA);
        QFETCH(QString, valueB);
        const bool apart = desksOwn && onServer();
        CardStore deskA(m_path);
        CardStore deskB(m_path);

        beDesk(*m_deskA);
        set(deskA, Setting(setting), valueA);
        QCOMPARE(read(deskA, Setting(setting)), valueA);

        beDesk(*m_deskB);
        QCOMPARE(read(deskB, Setting(setting)), apart ? untouched : valueA);
        set(deskB, Setting(setting), valueB);
        QCOMPARE(read(deskB, Setting(setting)), valueB);

        beDesk(*m_deskA);
        QCOMPARE(read(deskA, Setting(setting)), apart ? valueA : valueB);
    }

    // Each desk's remembered login gets in at that desk, whoever the other
    // desk remembers; only one account's token hash is in the database.
    void eachDesksRememberedLoginGetsIn() {
        CardStore db(m_path);
        beDesk(*m_deskA);
        Accounts(db).remember(QStringLiteral("甲"), QStringLiteral("1"));
        beDesk(*m_deskB);
        Accounts(db).remember(QStringLiteral("乙"), QStringLiteral("0"));
        for (const QTemporaryDir* desk : {m_deskA.get(), m_deskB.get()}) {
            beDesk(*desk);
            const RememberedLogin remembered = *Accounts(db).remembered();
            QCOMPARE(Accounts(db).checkToken(remembered.userName, remembered.token), LoginAccepted);
        }
    }

    // On a file the port and the remembered login stay in the database and
    // the desk's folder is left alone; on a server the estate's settings row
    // keeps its port and no remembered login is stored in the database.
    void whereADesksSettingsAreKept() {
        {
            CardStore db(m_path);
            savePortName(db, QStringLiteral("COM3"));
            Accounts(db).remember(QStringLiteral("甲"), QStringLiteral("1"));
        }
        CardStore db(m_path);
        QCOMPARE(db.count(QStringLiteral("SaveUser")), onServer() ? 0 : 1);
        QCOMPARE(db.firstRow(config_columns::kTable)->value(config_columns::kPort),
                 onServer() ? QStringLiteral("COM1") : QStringLiteral("COM3"));
        QCOMPARE(QFile::exists(deskSettingsPath()), onServer());
        if (!onServer())
            QCOMPARE(QDir(m_deskA->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                     QStringList());
    }

    // It holds a login token: only its owner may read it, even when someone
    // made it readable by others after it was written.
    void theSettingsFileIsItsOwnersAlone() {
        if (!onServer())
            QSKIP("a file database keeps them in itself");
        CardStore db(m_path);
        Accounts(db).remember(QStringLiteral("甲"), QStringLiteral("1"));
        const QString path = deskSettingsPath();
        QCOMPARE(permissionBits(path), 0600);
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther));
        QCOMPARE(Accounts(db).remembered()->userName, QStringLiteral("甲"));
        QCOMPARE(permissionBits(path), 0600);
    }

    // A settings file that cannot be written is told in words, and the
    // database is left as it was.
    void anUnwritableSettingsFileIsToldAndChangesNothing_data() {
        QTest::addColumn<int>("setting");
        QTest::newRow("reader port") << int(Setting::Port);
        QTest::newRow("remembered login") << int(Setting::RememberedLogin);
    }
    void anUnwritableSettingsFileIsToldAndChangesNothing() {
        QFETCH(int, setting);
        if (!onServer())
            QSKIP("a file database keeps them in itself");
        // The file's name leads into a folder that is not there.
        QVERIFY(QDir().mkpath(QFileInfo(deskSettingsPath()).absolutePath()));
        QVERIFY(QFile::link(m_deskA->filePath(QStringLiteral("gone/desk-settings.json")),
                            deskSettingsPath()));
        CardStore db(m_path);
        const auto stored = [&db] {
            return db.rows(QStringLiteral("login")) + db.rows(config_columns::kTable) +
                   db.rows(QStringLiteral("changelog"));
        };
        const QList<Row> before = stored();
        try {
            set(db, Setting(setting), setting == int(Setting::Port) ? "COM3" : "甲");
            QFAIL("the settings file was not written and nothing said so");
        } catch (const StoreError& error) {
            QVERIFY2(error.message().startsWith(
                         QStringLiteral("本机设置文件 %1 无法写入：").arg(deskSettingsPath())),
                     qPrintable(error.message()));
        }
        QCOMPARE(stored(), before);
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QTemporaryDir> m_deskA;
    std::unique_ptr<QTemporaryDir> m_deskB;
    QString m_path;
    int m_serial = 0;
};

QTEST_GUILESS_MAIN(TestDeskSettings)
#include "test_desk_settings.moc"
