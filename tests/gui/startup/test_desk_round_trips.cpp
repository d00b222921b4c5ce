#include "core/store/engine/database_address.h"
#include "core/store/tables/accounts.h"
#include "core/store/tables/card_store.h"
#include "gui/startup/startup.h"
#include "gui/widgets/message_box.h"
#include "support/protocol_relay.h"
#include "support/server_database.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// Logs in with the remembered login as soon as "登录" can be used, and reads
// the relay's count when the main window comes on screen; then closes it once
// whatever the desk queued on showing it has run.
class StartWatch : public QObject {
public:
    explicit StartWatch(const ProtocolRelay& relay) : m_relay(relay) {}

    int tripsToMainWindow = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange && watched->objectName() == u"LoginButton")
            if (auto* button = qobject_cast<QPushButton*>(watched); button->isEnabled())
                QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
        if (event->type() == QEvent::Show && watched->inherits("corvanta::MainWindow") &&
            tripsToMainWindow < 0) {
            tripsToMainWindow = m_relay.roundTrips();
            auto* window = static_cast<QWidget*>(watched);
            QTimer::singleShot(0, window,
                               [window] { QTimer::singleShot(0, window, &QWidget::close); });
        }
        return false;
    }

private:
    const ProtocolRelay& m_relay;
};

} // namespace

// A gatehouse desk reaches the office's server across a network where each
// round trip costs 10 to 30 ms: its start waits for only a few.
class TestDeskRoundTrips : public QObject {
    Q_OBJECT

private slots:
    void theStartToTheMainWindowWithARememberedLogin() {
        if (testServer().isEmpty())
            QSKIP("round trips are a server's");
        const QString address = emptyDatabase(QString());
        ProtocolRelay relay(address, readDatabaseAddress(address).address.host);
        QVERIFY(relay.listening());
        // A desk remembers a login for the database as it named it.
        {
            CardStore db(relay.address());
            QVERIFY2(db.isOpen(), qPrintable(db.openError()));
            Accounts accounts(db);
            accounts.create(QStringLiteral("admin"), QStringLiteral("secret"), QStringLiteral("1"));
            accounts.remember(QStringLiteral("admin"), QStringLiteral("1"));
        }
        relay.resetRoundTrips();
        QTemporaryDir ports;
        MessageBox::setAnswering(true);
        StartWatch watch(relay);
        qApp->installEventFilter(&watch);
        const int status = runDesk(relay.address(), ports.path());
        qApp->removeEventFilter(&watch);
        MessageBox::takeShown();
        MessageBox::setAnswering(false);
        QCOMPARE(status, 0);
        qInfo("round trips: %d", watch.tripsToMainWindow);
        QVERIFY(watch.tripsToMainWindow > 0);
        QVERIFY2(watch.tripsToMainWindow <= 20,
                 qPrintable(QString::number(watch.tripsToMainWindow)));
    }
};

QTEST_MAIN(TestDeskRoundTrips)
#include "test_desk_round_trips.moc"
