// The server across a network: an owner save, the owner list's fill at
// 20,000 owners, a 1,000-owner import, a 64,000-owner restore and the desk's
// start to its main window with a remembered login, each through a relay
// that holds every round trip 0, 10 and 30 ms, against the same on a file.
// Each row names the round trips the action took on the server. Needs the
// server CORVANTA_BENCH_SERVER names (bench/run-all.sh starts one).
#include "bench/bench_server.h"
#include "bench/bench_support.h"
#include "core/desk/login_session.h"
#include "core/records/owner_rules.h"
#include "core/store/engine/database_address.h"
#include "core/store/tables/accounts.h"
#include "core/store/tables/card_store.h"
#include "core/store/tables/database_copy.h"
#include "core/transfer/table_transfer.h"
#include "gui/main_window/main_window.h"
#include "gui/startup/startup.h"
#include "gui/widgets/message_box.h"
#include "tests/support/protocol_relay.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

using namespace corvanta;
using namespace corvanta::bench;

namespace {

constexpr int kDelaysMs[] = {0, 10, 30};
constexpr int kListedOwners = 20000;
constexpr int kImportedOwners = 1000;
constexpr int kRestoredOwners = 64000;
const QString kOwners = QStringLiteral("UserIcinfo");

// What one action took: the median of its runs, and its round trips.
struct Taken {
    double ms = 0;
    int trips = 0;
};

// Where an action runs: a database file, or the bench server through a relay
// holding each round trip delayMs; the server's rows outlive the relay.
class Place {
public:
    explicit Place(const QString& file) : m_address(file) {}
    Place(const QString& server, int delayMs)
        : m_relay(std::make_unique<test::ProtocolRelay>(server,
                                                        readDatabaseAddress(server).address.host)) {
        m_relay->delayEachTurn(std::chrono::milliseconds(delayMs));
        m_address = m_relay->address();
    }
    QString address() const { return m_address; }
    int trips() const { return m_relay ? m_relay->roundTrips() : 0; }
    bool relayed() const { return m_relay != nullptr; }

private:
    std::unique_ptr<test::ProtocolRelay> m_relay;
    QString m_address;
};

// Times action `runs` times on a database open at place; prepare, untimed,
// runs before each.
Taken timed(
    const Place& place, int runs, const std::function<void(int run)>& action,
    const std::function<void(int run)>& prepare = [](int) {}) {
    QList<double> times;
    QList<double> trips;
    for (int run = 0; run < runs; ++run) {
        prepare(run);
        const int before = place.trips();
        times << elapsedMs([&] { action(run); });
        trips << place.trips() - before;
    }
    return {median(times), int(median(trips))};
}

// Owners in the export's format, card numbers from first on, all of
// building A栋.
QByteArray ownersFile(int first, int owners) {
    QByteArray file = "卡号,姓名,住址,kzqname1,lc1\r\n";
    for (int card = first; card < first + owners; ++card)
        file += QStringLiteral("%1,业主%2,%3-%4,A栋,1\r\n")
                    .arg(card)
                    .arg(card % 100)
                    .arg(card % 200 + 1)
                    .arg(card % 30 + 101)
                    .toUtf8();
    return file;
}

// The database at address emptied (a server's) or new (a file), holding
// building A栋, the administrator admin with a remembered login, and owners
// 1 to `owners`.
void setUp(const QString& address, int owners) {
    if (readDatabaseAddress(address).address.engine == DatabaseEngine::Server)
        emptiedBenchServer();
    else
        QFile::remove(address);
    CardStore db(address);
    db.append(QStringLiteral("controlinfo"), {{"ControlNo", "1"}, {"ControlName", "A栋"}});
    Accounts(db).create(QStringLiteral("admin"), QStringLiteral("secret"), QStringLiteral("1"));
    Accounts(db).remember(QStringLiteral("admin"), QStringLiteral("1"));
    if (owners > 0 && importTable(db, TransferTable::Owners, ownersFile(1, owners)).added != owners)
        qFatal("the bench's owners were not stored");
}

Taken ownerSave(const Place& place) {
    CardStore db(place.address());
    OwnerFields owner;
    return timed(
        place, 9,
        [&](int) {
            if (modifyOwner(db, owner) != OwnerSave::Saved)
                qFatal("the owner was not saved");
        },
        [&](int run) {
            owner = *loadOwner(db, QStringLiteral("1"));
            owner.tel = QString::number(run);
        });
}

Taken listFill(const Place& place) {
    CardStore db(place.address());
    MainWindow form(db);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        qFatal("main window not shown");
    form.tabs()->setCurrentIndex(MainWindow::OwnerTabIndex);
    QApplication::processEvents();
    auto* showAll = form.findChild<QAbstractButton*>(QStringLiteral("ownerShowAllButton"));
    return timed(
        place, 5, [&](int) { showAll->click(); }, [&](int) { QApplication::processEvents(); });
}

Taken ownersImport(const Place& place) {
    // Every run's owners are new, on every database.
    static int firstCard = kListedOwners + 1;
    CardStore db(place.address());
    return timed(place, 5, [&](int) {
        const QByteArray file = ownersFile(firstCard, kImportedOwners);
        firstCard += kImportedOwners;
        if (importTable(db, TransferTable::Owners, file).added != kImportedOwners)
            qFatal("the import stored less than its file");
    });
}

Taken restore(const Place& place, const QString& source, const QString& keptFolder) {
    CardStore db(place.address());
    return timed(place, 3, [&](int) {
        restoreDatabase(db, source, QDir(keptFolder).filePath(QStringLiteral("kept.db")));
    });
}

// A child marks the moment it is timed at with a line to its parent, then
// waits for the parent's line: the parent counts the round trips up to there.
void markAndWait() {
    std::fputs("now\n", stdout);
    std::fflush(stdout);
    char answer[8];
    if (!std::fgets(answer, sizeof answer, stdin))
        std::_Exit(1);
}

// Logs in with the remembered login once "登录" takes input; the main window's
// showing is the mark, after which the child ends.
class DeskStartMarks : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange && watched->objectName() == u"LoginButton")
            if (auto* button = qobject_cast<QAbstractButton*>(watched); button->isEnabled())
                QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
        if (event->type() == QEvent::Show && watched->objectName() == u"TMainForm") {
            markAndWait();
            std::_Exit(0);
        }
        return QObject::eventFilter(watched, event);
    }
};

int deskChild(QApplication& app, const QString& address, const QString& ports) {
    DeskStartMarks marks;
    app.installEventFilter(&marks);
    return runDesk(address, ports);
}

Taken deskStart(const Place& place, const QString& ports) {
    // A desk keeps a server's remembered login among its own settings, by the
    // address it reaches the server at: the relay's.
    {
        CardStore db(place.address());
        Accounts(db).remember(QStringLiteral("admin"), QStringLiteral("1"));
    }
    QList<double> times;
    QList<double> trips;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        const int before = place.trips();
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--desk-child"), place.address(), ports});
        if (!child.waitForReadyRead(120000))
            qFatal("the desk did not reach its main window: %s",
                   child.readAllStandardError().constData());
        times << double(timer.nsecsElapsed()) / 1e6;
        trips << place.trips() - before;
        child.write("go\n");
        child.waitForFinished(60000);
    }
    return {median(times), int(median(trips))};
}

void reportRow(const QString& what, int delayMs, Taken onFile, Taken onServer) {
    report(QStringLiteral("%1, %2 ms: %3 trips").arg(what).arg(delayMs).arg(onServer.trips),
           QStringLiteral("on a file"), {onFile.ms, onServer.ms});
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    MessageBox::setAnswering(true);
    const QStringList args = app.arguments();
    if (printedHeader(args))
        return 0;
    if (args.size() == 4 && args[1] == u"--desk-child")
        return deskChild(app, args[2], args[3]);
    const QString server = emptiedBenchServer();
    if (server.isEmpty()) {
        std::printf("bench_network: set CORVANTA_BENCH_SERVER to a server database\n");
        return 0;
    }
    LoginUserName = QStringLiteral("admin");
    LoginUserRight = QStringLiteral("1");
    QTemporaryDir dir;
    // The desk's own settings stay in the bench's folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    const QString ports = dir.filePath(QStringLiteral("ports"));
    const QString file = dir.filePath(QStringLiteral("CardDbase.db"));
    const QString source = dir.filePath(QStringLiteral("restored.db"));
    const QString kept = dir.filePath(QStringLiteral("kept"));
    QDir().mkpath(kept);
    setUp(source, kRestoredOwners);

    struct Action {
        QString what;
        int owners;
        std::function<Taken(const Place&)> take;
    };
    const QList<Action> actions{
        {QStringLiteral("owner save"), 1, ownerSave},
        {QStringLiteral("start to main window"), 1,
         [&](const Place& place) { return deskStart(place, ports); }},
        {QStringLiteral("owner list, 20,000"), kListedOwners, listFill},
        {QStringLiteral("import, 1,000 owners"), kListedOwners, ownersImport},
        {QStringLiteral("restore, 64,000 owners"), 1,
         [&](const Place& place) { return restore(place, source, kept); }},
    };
    for (const Action& action : actions) {
        setUp(file, action.owners);
        const Taken onFile = action.take(Place(file));
        setUp(server, action.owners);
        for (const int delayMs : kDelaysMs)
            reportRow(action.what, delayMs, onFile, action.take(Place(server, delayMs)));
    }
    return 0;
}
