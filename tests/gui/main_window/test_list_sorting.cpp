/*
 * Fills the fixture's store with three owners and three property cards, shows the window and
 * clicks the list headers at real positions. It then checks the sort order, the direction and the
 * selection that follows. Card numbers sort as numbers and names as text without regard to case. A
 * single sort direction is shared by both lists and flipped by each header click on either of
 * them. Each test function gets a new fixture.
 */
#include "support/main_window_fixture.h"
#include "support/report_view.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeView>

using namespace corvanta;

// Header clicks on the real owner and property-card lists.
class TestListSorting : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_fixture = std::make_unique<MainWindowFixture>();
        CardStore& db = m_fixture->db();
        // The entries are inserted out of order, so any sort shows in the list.
        for (const auto& [card, name] : {std::pair{"10", "bob"}, {"9", "Carol"}, {"100", "alice"}})
            addOwner(db, card, {{"姓名", name}});
        for (const char* card : {"65010", "65002", "65100"})
            addPropertyCard(db, card);
        m_fixture->show();
        // The property tab is shown once before the owner tab, so both lists have been on screen
        // before any header is clicked.
        m_fixture->form->tabs()->setCurrentIndex(MainWindow::PropertyTabIndex);
        m_fixture->form->tabs()->setCurrentIndex(MainWindow::OwnerTabIndex);
    }
    void cleanup() { m_fixture.reset(); }

    void firstClickSortsDescendingThenAscending() {
        clickHeader("spSkinListViewYZ", 0);
        // Sorted descending by number, the column reads "100", "10", "9"; sorted as text it would
        // read "9", "100", "10".
        QCOMPARE(column("spSkinListViewYZ", 0), QStringList({"100", "10", "9"}));
        clickHeader("spSkinListViewYZ", 0);
        QCOMPARE(column("spSkinListViewYZ", 0), QStringList({"9", "10", "100"}));
    }

    void namesSortAsTextIgnoringCase() {
        clickHeader("spSkinListViewYZ", 1);
        // A case-sensitive descending sort by code points would give "bob", "alice", "Carol";
        // without case it gives "Carol", "bob", "alice".
        QCOMPARE(column("spSkinListViewYZ", 1), QStringList({"Carol", "bob", "alice"}));
        clickHeader("spSkinListViewYZ", 1);
        QCOMPARE(column("spSkinListViewYZ", 1), QStringList({"alice", "bob", "Carol"}));
    }

    void theDirectionIsSharedBetweenTheLists() {
        clickHeader("spSkinListViewYZ", 0);
        QCOMPARE(column("spSkinListViewYZ", 0), QStringList({"100", "10", "9"}));
        m_fixture->form->tabs()->setCurrentIndex(MainWindow::PropertyTabIndex);
        // The owner click left the shared direction descending, so this first click on the
        // property list sorts ascending, and the next owner click is descending again.
        clickHeader("wuyelv", 0);
        QCOMPARE(column("wuyelv", 0), QStringList({"65002", "65010", "65100"}));
        m_fixture->form->tabs()->setCurrentIndex(MainWindow::OwnerTabIndex);
        clickHeader("spSkinListViewYZ", 0);
        QCOMPARE(column("spSkinListViewYZ", 0), QStringList({"100", "10", "9"}));
    }

    // The commands act on the selected entry, so a sort must not lose it.
    void theSelectedEntryStaysSelected() {
        QTreeView* owners = m_fixture->child<QTreeView>("spSkinListViewYZ");
        // Row 1 in insertion order (10, 9, 100).
        selectRow(owners, 1); // "9"
        clickHeader("spSkinListViewYZ", 0);
        QCOMPARE(selectedRows(owners).size(), 1);
        // After the descending sort "9" has moved to the last row, but it is still the only
        // selected row and the current index.
        QCOMPARE(cellText(owners, selectedRows(owners).first(), 0), QStringLiteral("9"));
        QCOMPARE(owners->currentIndex().data().toString(), QStringLiteral("9"));

        m_fixture->form->tabs()->setCurrentIndex(MainWindow::PropertyTabIndex);
        QTreeView* cards = m_fixture->child<QTreeView>("wuyelv");
        selectRow(cards, 0); // "65010"
        clickHeader("wuyelv", 0);
        QCOMPARE(cellText(cards, selectedRows(cards).first(), 0), QStringLiteral("65010"));
        // wyDBEdit2 keeps showing the selected card after the sort.
        QCOMPARE(m_fixture->child<QLineEdit>("wyDBEdit2")->text(), QStringLiteral("65010"));
    }

private:
    void clickHeader(const char* list, int section) {
        QHeaderView* header = m_fixture->child<QTreeView>(list)->header();
        // The click lands 5 pixels right of the section's left edge in viewport coordinates,
        // halfway down the header, so it hits the wanted section even when the header is scrolled.
        const QPoint at(header->sectionViewportPosition(section) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    QStringList column(const char* list, int column) const {
        return columnTexts(m_fixture->child<QTreeView>(list), column);
    }

    std::unique_ptr<MainWindowFixture> m_fixture;
};

QTEST_MAIN(TestListSorting)
#include "test_list_sorting.moc"
