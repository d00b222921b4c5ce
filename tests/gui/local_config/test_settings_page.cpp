/*
 * Exercises the local configuration tab and the factory settings dialog through their real
 * widgets. Each test gets a new MainWindowFixture, writes config rows through its db(), shows the
 * page or dialog, clicks or types, then checks both the widgets and what the load functions read
 * back from the database. The dialog is built on first use by showFactorySettings and reused until
 * cleanup. Message boxes raised along the way are collected, and each test drains them with
 * MessageBox::takeShown to check how many came, with which caption and text.
 */
#include "core/desk/settings_rules.h"
#include "gui/local_config/factory_settings_dialog.h"
#include "support/main_window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QShowEvent>
#include <QSpontaneKeyEvent>
#include <QTabWidget>

using namespace corvanta;

// The page "系统配置" and the factory settings window, driven through their
// real boxes and buttons.
class TestSettingsPage : public QObject {
    Q_OBJECT

private slots:
    // Each test function gets a fixture of its own, made just before it runs.
    void init() { m_fixture = std::make_unique<MainWindowFixture>(); }
    void cleanup() {
        // The dialog is released before the fixture because it was constructed from the fixture's
        // database.
        m_settings.reset();
        m_fixture.reset();
    }

    void savedPortLoadsAtTheNextStart() {
        // The port is written to the config row with id 1 before the page is shown, so the combo
        // box starts from the stored value.
        m_fixture->db().update("config", "id", "1", {{"ComPort", "COM7"}});
        showSettingsPage();
        auto* box = m_fixture->child<QComboBox>("COMEdit2");
        QCOMPARE(box->currentText(), QStringLiteral("COM7"));
        // The box cannot be typed into, so the test adds COM9 by code and selects it at index 1,
        // after COM7 at index 0.
        QVERIFY(!box->isEditable());
        box->addItem("COM9", "COM9");
        box->setCurrentIndex(1);
        m_fixture->click("savePortButton");
        // takeShown hands over the boxes collected so far: saving must raise exactly one, the
        // success notice.
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().caption, QStringLiteral("信息提示"));
        QCOMPARE(shown.first().text, QStringLiteral("保存参数成功！"));
        QCOMPARE(loadPortName(m_fixture->db()), QStringLiteral("COM9"));
        // The status bar follows the saved port at once.
        QCOMPARE(m_fixture->child<QLabel>("comstrp2")->text(), QStringLiteral("COM口：COM9"));

        // Showing the page again reads the stored port afresh, as the next start would.
        showSettingsPage();
        QCOMPARE(m_fixture->child<QComboBox>("COMEdit2")->currentText(), QStringLiteral("COM9"));
        QCOMPARE(m_fixture->child<QLabel>("comstrp2")->text(), QStringLiteral("COM口：COM9"));
    }

    // An empty stored port gives a combo box with no items and a status label with only its
    // prefix. Saving still reports once and stores an empty string.
    void emptyPortStartsEmptyAndSavesEmpty() {
        m_fixture->db().update("config", "id", "1", {{"ComPort", ""}});
        showSettingsPage();
        QCOMPARE(m_fixture->child<QComboBox>("COMEdit2")->count(), 0);
        QCOMPARE(m_fixture->child<QLabel>("comstrp2")->text(), QStringLiteral("COM口："));
        m_fixture->click("savePortButton");
        QCOMPARE(MessageBox::takeShown().size(), 1);
        QCOMPARE(loadPortName(m_fixture->db()), QString());
    }

    // "写卡后校验" is on in a new database, stored the moment it is clicked,
    // and read afresh whenever the page is shown: another desk may change it.
    void writeCheckTickIsStoredAtOnce() {
        // A new database has the tick on, so a single click turns it off.
        showSettingsPage();
        auto* tick = m_fixture->child<QCheckBox>("verifyAfterWriteBox");
        QCOMPARE(tick->text(), QStringLiteral("写卡后校验"));
        QVERIFY(tick->isChecked());
        m_fixture->click("verifyAfterWriteBox");
        QVERIFY(!tick->isChecked());
        // The click alone writes "0" to the column xkjy, with no save button, and
        // loadVerifyAfterWrite reads that as false.
        QCOMPARE(m_fixture->db().firstRow("config")->value("xkjy"), QStringLiteral("0"));
        QVERIFY(!loadVerifyAfterWrite(m_fixture->db()));

        // The row is changed behind the page's back. Switching to another tab and back shows the
        // page again, which must reread it and raise no box.
        m_fixture->db().update("config", "id", "1", {{"xkjy", "1"}});
        m_fixture->form->tabs()->setCurrentIndex(MainWindow::CardReadingTabIndex);
        m_fixture->form->tabs()->setCurrentIndex(MainWindow::LocalConfigTabIndex);
        QVERIFY(tick->isChecked());
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    void factorySettingsShowAndStore() {
        // A new database gives the defaults 1, 1, 4 and FFFFFF in the four boxes.
        showFactorySettings();
        QCOMPARE(m_settings->windowTitle(), QStringLiteral("出厂设置"));
        QCOMPARE(text("xqno"), QStringLiteral("1"));
        QCOMPARE(text("sSec"), QStringLiteral("1"));
        QCOMPARE(text("eSec"), QStringLiteral("4"));
        QCOMPARE(text("sysp"), QStringLiteral("FFFFFF"));
        type("xqno", "4660");
        type("sSec", "2");
        type("eSec", "6");
        type("sysp", "a1b2c3");
        // Valid input closes the dialog as Accepted without any box, and the four values come back
        // through loadFactorySettings.
        click("modifyButton");
        QVERIFY(MessageBox::takeShown().isEmpty());
        QVERIFY(!m_settings->isVisible());
        QCOMPARE(m_settings->result(), int(QDialog::Accepted));
        const FactorySettings stored = *loadFactorySettings(m_fixture->db());
        QCOMPARE(stored.communityNumber, QStringLiteral("4660"));
        QCOMPARE(stored.firstSector, QStringLiteral("2"));
        QCOMPARE(stored.lastSector, QStringLiteral("6"));
        QCOMPARE(stored.keyCode, QStringLiteral("a1b2c3"));
        // The factory store leaves the port at COM1.
        QCOMPARE(loadPortName(m_fixture->db()), QStringLiteral("COM1"));
    }

    // Each row names the box to spoil, the text typed into it, and the field name the refusal must
    // mention. The sector row types 9 into sSec while eSec keeps its default 4.
    void factorySettingsRefuseAndStoreNothing_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field");
        QTest::newRow("community") << "xqno"
                                   << "70000"
                                   << "小区编号";
        QTest::newRow("first sector after last") << "sSec"
                                                 << "9"
                                                 << "开始扇区";
        QTest::newRow("key code") << "sysp"
                                  << "XYZ"
                                  << "密码标识";
    }
    // xqno is first set to 99, so a store that should not happen would show up as a community
    // number other than 1. In the community row, xqno is then overwritten with 70000.
    void factorySettingsRefuseAndStoreNothing() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, field);
        showFactorySettings();
        type("xqno", "99");
        type(box, typed);
        click("modifyButton");
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().caption, QStringLiteral("提示"));
        QVERIFY2(shown.first().text.contains(field), qPrintable(shown.first().text));
        QVERIFY(m_settings->isVisible());
        QCOMPARE(loadFactorySettings(m_fixture->db())->communityNumber, QStringLiteral("1"));
    }

    // Cancel hides the dialog without storing anything, and showing it again reloads the boxes
    // from the database.
    void cancelStoresNothing() {
        showFactorySettings();
        type("xqno", "99");
        click("cancelButton");
        QVERIFY(!m_settings->isVisible());
        QCOMPARE(loadFactorySettings(m_fixture->db())->communityNumber, QStringLiteral("1"));
        // Shown again, the boxes show the stored values afresh.
        showFactorySettings();
        QCOMPARE(text("xqno"), QStringLiteral("1"));
    }

    void restoringFromMinimisedKeepsWhatIsTyped() {
        showFactorySettings();
        type("xqno", "99");
        // A spontaneous show event, like the one the window system sends on restore, must not
        // reload the boxes. So the typed 99 survives.
        QShowEvent restored;
        QSpontaneKeyEvent::setSpontaneous(&restored);
        // notify, not sendEvent: sendEvent would clear the spontaneous mark.
        QApplication::instance()->notify(m_settings.get(), &restored);
        QCOMPARE(text("xqno"), QStringLiteral("99"));
    }

private:
    void showSettingsPage() {
        m_fixture->show().tabs()->setCurrentIndex(MainWindow::LocalConfigTabIndex);
    }
    // The dialog is created once per test and only shown again on later calls, which lets
    // cancelStoresNothing check the reload on a second show.
    void showFactorySettings() {
        if (!m_settings)
            m_settings = std::make_unique<FactorySettingsDialog>(m_fixture->db());
        m_settings->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_settings.get()));
    }
    QLineEdit* box(const QString& name) const { return m_settings->findChild<QLineEdit*>(name); }
    QString text(const QString& name) const { return box(name)->text(); }
    // selectAll makes the typed keys replace the box's text instead of adding to it.
    void type(const QString& name, const QString& text) const {
        box(name)->selectAll();
        QTest::keyClicks(box(name), text);
    }
    void click(const QString& name) const {
        QTest::mouseClick(m_settings->findChild<QAbstractButton*>(name), Qt::LeftButton);
    }

    std::unique_ptr<MainWindowFixture> m_fixture;
    std::unique_ptr<FactorySettingsDialog> m_settings;
};

QTEST_MAIN(TestSettingsPage)
#include "test_settings_page.moc"
