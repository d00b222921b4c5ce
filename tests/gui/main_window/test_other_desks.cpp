#include "core/desk/login_session.h"
#include "core/store/tables/change_watch.h"
#include "core/store/tables/database_copy.h"
#include "core/store/tables/owner_table.h"
#include "core/store/tables/property_card_table.h"
#include "gui/main_window/main_window.h"
#include "gui/widgets/chinese_texts.h"
#include "gui/widgets/message_box.h"
#include "support/database_fixture.h"
#include "support/report_view.h"
#include "support/widget_driver.h"
#include "support/window_shots.h"

#include <QApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <memory>

using namespace corvanta;

// A desk's window beside a second connection to its database, as another
// desk: what that one commits shows here without a click.
class TestOtherDesks : public QObject {
    Q_OBJECT

private slots:
    void init() {
        useChineseTexts();
        MessageBox::setAnswering(true);
        LoginUserName = QStringLiteral("admin");
        CardStore& db = m_fixture.freshDatabase();
        db.setDesk(QStringLiteral("前台"));
        db.setOperator(LoginUserName);
        m_fixture.addOwner(QStringLiteral("1"), {{owner_columns::kName, QStringLiteral("王一")},
                                                 {owner_columns::kAddress, QStringLiteral("1栋")}});
        m_fixture.addOwner(QStringLiteral("2"), {{owner_columns::kName, QStringLiteral("李二")},
                                                 {owner_columns::kAddress, QStringLiteral("2栋")}});
        m_fixture.addOwner(QStringLiteral("3"), {{owner_columns::kName, QStringLiteral("王一")},
                                                 {owner_columns::kAddress, QStringLiteral("3栋")}});
        m_window = std::make_unique<MainWindow>(db);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_other = std::make_unique<CardStore>(db.filePath());
        QVERIFY2(m_other->isOpen(), qPrintable(m_other->openError()));
        m_other->setDesk(QStringLiteral("门岗"));
        m_other->setOperator(QStringLiteral("值班员"));
        MessageBox::takeShown();
    }
    void cleanup() {
        m_other.reset();
        m_window.reset();
        m_fixture.close();
        MessageBox::takeShown();
        MessageBox::setAnswering(false);
    }

    void ownerListFollowsAnotherDesk_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("cards");
        QTest::newRow("every owner") << QString() << QStringList{"3", "2", "1"};
        QTest::newRow("under a search") << QStringLiteral("王一") << QStringList{"3", "1"};
    }
    // Sorted by card number from the top, the last owner selected and its
    // details shown; the other desk changes that owner's address.
    void ownerListFollowsAnotherDesk() {
        QFETCH(QString, search);
        QFETCH(QStringList, cards);
        auto* list = namedChild<QTreeView>(m_window.get(), QStringLiteral("spSkinListViewYZ"));
        if (!search.isEmpty()) {
            typeInto(namedChild<QLineEdit>(m_window.get(), QStringLiteral("searchcon")), search);
            clickNamed(m_window.get(), QStringLiteral("ownerSearchButton"));
        }
        QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {},
                          list->header()->viewport()->rect().topLeft() + QPoint(10, 5));
        QCOMPARE(columnTexts(list, 0), cards);
        clickRow(list, 0);
        auto* details = namedChild<QTextEdit>(m_window.get(), QStringLiteral("yzbasicinfo"));
        QVERIFY(details->toPlainText().contains(QStringLiteral("3栋")));

        m_other->update(owner_columns::kTable, owner_columns::kCardNo, QStringLiteral("3"),
                        {{owner_columns::kAddress, QStringLiteral("新3栋")}});

        QTRY_VERIFY(columnTexts(list, 2).contains(QStringLiteral("新3栋")));
        QCOMPARE(columnTexts(list, 0), cards);
        QCOMPARE(selectedRows(list), QList<int>{0});
        QTRY_VERIFY(details->toPlainText().contains(QStringLiteral("新3栋")));
        QVERIFY(MessageBox::takeShown().isEmpty());
        saveWindowShot(m_window.get(), QStringLiteral("other-desks-owner-list"));
    }

    void propertyListFollowsAnotherDesk() {
        m_window->tabs()->setCurrentIndex(MainWindow::PropertyTabIndex);
        auto* list = namedChild<QTreeView>(m_window.get(), QStringLiteral("wuyelv"));
        QCOMPARE(rowCount(list), 0);
        m_other->append(property_card_columns::kTable,
                        {{property_card_columns::kCardNo, QStringLiteral("900")}});
        QTRY_COMPARE(rowCount(list), 1);
        QCOMPARE(cellText(list, 0, 0), QStringLiteral("900"));
    }

    // Every table replaced in one go is read once, and the desk is told who
    // restored it.
    void restoreIsToldOnce() {
        const QString backup = m_fixture.dir() + QStringLiteral("/backup.db");
        backupDatabase(*m_other, backup);
        auto* list = namedChild<QTreeView>(m_window.get(), QStringLiteral("spSkinListViewYZ"));
        m_other->update(owner_columns::kTable, owner_columns::kCardNo, QStringLiteral("2"),
                        {{owner_columns::kAddress, QStringLiteral("改后")}});
        QTRY_VERIFY(columnTexts(list, 2).contains(QStringLiteral("改后")));
        QSignalSpy told(m_window->changeWatch(), &ChangeWatch::changed);
        restoreDatabase(*m_other, backup);

        QTRY_VERIFY(columnTexts(list, 2).contains(QStringLiteral("2栋")));
        QCOMPARE(told.size(), 1);
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().text.startsWith(QStringLiteral("数据库已由 门岗/值班员 于 ")),
                 qPrintable(shown.first().text));
        QVERIFY(shown.first().text.endsWith(QStringLiteral(" 恢复，数据已重新载入。")));
        MessageBox::setAnswering(false);
        // The box itself, as the operator sees it over the refilled list.
        QTimer closer;
        closer.setInterval(50);
        connect(&closer, &QTimer::timeout, this, [&closer] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                closer.stop();
                saveWindowShot(box->window(), QStringLiteral("other-desks-restore-notice"));
                box->accept();
            }
        });
        closer.start();
        m_other->update(owner_columns::kTable, owner_columns::kCardNo, QStringLiteral("2"),
                        {{owner_columns::kAddress, QStringLiteral("再改")}});
        restoreDatabase(*m_other, backup);
        QTRY_VERIFY(!closer.isActive());
        MessageBox::setAnswering(true);
    }

private:
    DatabaseFixture m_fixture;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<CardStore> m_other;
};

QTEST_MAIN(TestOtherDesks)
#include "test_other_desks.moc"
