#include "gui/widgets/tab_widgets.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

using namespace corvanta;

namespace {

// The style may shade a selection slightly; a few steps per channel are the same colour.
bool near(const QColor& a, const QColor& b) {
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 24;
}

} // namespace

// A report list shows its selected entry plainly, also while another window
// has the focus: the operator must see which entry a command will act on.
class TestReportList : public QObject {
    Q_OBJECT

private slots:
    void selectedEntryIsPlainToSee_data() {
        QTest::addColumn<bool>("listWindowActive");
        QTest::newRow("list's window active") << true;
        QTest::newRow("another window active") << false;
    }
    void selectedEntryIsPlainToSee() {
        QFETCH(bool, listWindowActive);
        QWidget window;
        QTreeWidget* list =
            makeReportList(&window, QStringLiteral("list"), {"卡号", "姓名", "住址"});
        fillReportList(list, {{"7", "张三", "1-101"}, {"8", "李四", "2-202"}});
        list->resize(400, 200);
        window.resize(400, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        list->setCurrentItem(list->topLevelItem(1));
        list->topLevelItem(1)->setSelected(true);

        QWidget other;
        if (listWindowActive) {
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
        } else {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        }

        const QImage picture = list->viewport()->grab().toImage();
        const QRect selected = list->visualItemRect(list->topLevelItem(1));
        const QRect plain = list->visualItemRect(list->topLevelItem(0));
        // A point of each row away from its text and grid lines.
        const QPoint inSelected(selected.right() - 20, selected.center().y());
        const QPoint inPlain(plain.right() - 20, plain.center().y());
        const QColor highlight = list->palette().color(QPalette::Active, QPalette::Highlight);
        QVERIFY2(near(picture.pixelColor(inSelected), highlight),
                 qPrintable(picture.pixelColor(inSelected).name()));
        QVERIFY(!near(picture.pixelColor(inPlain), highlight));

        // The selected row's text stands out from its background.
        int textPixels = 0;
        for (int x = selected.left(); x < selected.left() + 60; ++x)
            for (int y = selected.top() + 2; y < selected.bottom() - 1; ++y)
                if (qGray(picture.pixel(x, y)) > qGray(highlight.rgb()) + 60)
                    ++textPixels;
        QVERIFY2(textPixels > 5, "the selected entry's text is not visible");
    }
};

QTEST_MAIN(TestReportList)
#include "test_report_list.moc"
