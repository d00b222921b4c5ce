/*
 * Checks that Alt+F8, and no other modifier mix with F8, opens the factory settings window as a
 * modal one, whether the key goes to the main window or to another top-level window. A fresh
 * MainWindowFixture is built before, and dropped after, each test function and data row. The tests
 * look for the modal window from a zero-time timer. That timer runs inside the modal's own event
 * loop when the window opens, and it rejects the window there so the key click can return.
 */
#include "gui/main_window/record_windows.h"
#include "support/main_window_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

using namespace corvanta;

// Alt+F8 from the main window or any other window of the desk opens the
// factory settings window modally; no other combination does.
class TestFactorySettingsKey : public QObject {
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<MainWindowFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void onlyAltF8Opens_data() {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("fromOtherWindow");
        QTest::addColumn<bool>("opens");
        QTest::newRow("Alt+F8") << int(Qt::AltModifier) << false << true;
        QTest::newRow("Alt+F8 in another window") << int(Qt::AltModifier) << true << true;
        QTest::newRow("F8 alone") << int(Qt::NoModifier) << false << false;
        QTest::newRow("Ctrl+Alt+F8")
            << int(Qt::ControlModifier | Qt::AltModifier) << false << false;
        QTest::newRow("Shift+Alt+F8") << int(Qt::ShiftModifier | Qt::AltModifier) << false << false;
    }
    void onlyAltF8Opens() {
        QFETCH(int, modifiers);
        QFETCH(bool, fromOtherWindow);
        QFETCH(bool, opens);
        MainWindow& form = m_fixture->show();
        // The dialog is parented to the form and handed to it, so the key opens this dialog and
        // the test can recognise it by pointer.
        auto* factorySettings = new QDialog(&form);
        factorySettings->setObjectName(QStringLiteral("TSupperSet"));
        form.useFactorySettings(factorySettings);
        // An unparented widget is a window of its own, and it takes the key when fromOtherWindow
        // is set.
        QWidget other;
        QWidget* target = &form;
        if (fromOtherWindow) {
            other.show();
            QVERIFY(QTest::qWaitForWindowExposed(&other));
            target = &other;
        }
        target->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(target));

        // The look runs inside the window's own event loop when the key opens
        // it, and on the next turn of ours when it does not.
        bool looked = false;
        QWidget* shownModal = nullptr;
        QTimer::singleShot(0, this, [&] {
            looked = true;
            shownModal = QApplication::activeModalWidget();
            // Rejecting ends the dialog's event loop, so keyClick returns and the test goes on.
            if (shownModal)
                factorySettings->reject();
        });
        QTest::keyClick(target, Qt::Key_F8, Qt::KeyboardModifiers(modifiers));
        // QTRY_VERIFY spins the event loop until the timer has fired, which covers the case where
        // nothing opened.
        QTRY_VERIFY(looked);
        QCOMPARE(shownModal == factorySettings, opens);
        // Either way the dialog ends hidden: it was rejected by the timer or never shown.
        QVERIFY(!factorySettings->isVisible());
    }

    void opensTheFactorySettingsWindowOfTheRun() {
        MainWindow& form = m_fixture->show();
        // The real windows of the run are built here from the fixture's database, so the window
        // checked below is the one built from that data and not a test dialog.
        createRecordWindows(m_fixture->db(), &form);
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QString caption;
        QString communityNumber;
        QTimer::singleShot(0, this, [&] {
            QWidget* shown = QApplication::activeModalWidget();
            if (!shown)
                return;
            caption = shown->windowTitle();
            communityNumber = shown->findChild<QLineEdit*>(QStringLiteral("xqno"))->text();
            qobject_cast<QDialog*>(shown)->reject();
        });
        // keyClick returns only after the timer has rejected the modal window, so caption and
        // communityNumber are already filled. If nothing opens, they stay empty and the compares
        // fail.
        QTest::keyClick(&form, Qt::Key_F8, Qt::AltModifier);
        QCOMPARE(caption, QStringLiteral("出厂设置"));
        QCOMPARE(communityNumber, QStringLiteral("1"));
    }

private:
    std::unique_ptr<MainWindowFixture> m_fixture;
};

QTEST_MAIN(TestFactorySettingsKey)
#include "test_factory_settings_key.moc"
