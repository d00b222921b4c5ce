/*
 * Checks that the dialogs Qt builds for the desk show Chinese text once useChineseTexts has run:
 * message box buttons, the file chooser's buttons, labels and column headings, and the default
 * locale. Each check opens a real modal dialog through whenShown, which polls for the dialog while
 * the opening call is blocked in it, reads the dialog's texts, then rejects it so the call
 * returns. Button texts are compared with their keyboard marks removed and in sorted order, so
 * neither mnemonics nor the platform's button order matter.
 */
#include "gui/widgets/chinese_texts.h"
#include "gui/widgets/file_dialog.h"
#include "gui/widgets/message_box.h"
#include "support/window_shots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>

using namespace corvanta;

namespace {

// A button's text without its keyboard mark: "保存(&S)" reads "保存".
QString withoutMnemonic(QString text) {
    // Matches either a whole mark in brackets, as in "(&S)", or a bare ampersand, as in "&Open",
    // which becomes "Open".
    static const QRegularExpression mark(QStringLiteral("\\(&.\\)|&"));
    return text.remove(mark);
}

QStringList buttonTexts(const QWidget* window) {
    QStringList texts;
    for (const QDialogButtonBox* box : window->findChildren<QDialogButtonBox*>())
        for (const QAbstractButton* button : box->buttons())
            texts << withoutMnemonic(button->text());
    // Sorted, because the order of buttons in a box depends on the platform's layout; the expected
    // lists are given in the same sorted order.
    texts.sort();
    return texts;
}

bool hasLatinWord(const QString& text) {
    // Two or more Latin letters in a row; a lone letter does not count as an English word.
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    return word.match(text).hasMatch();
}

// Runs look on the modal window the call opens, then closes that window.
void whenShown(const std::function<void(QDialog*)>& look, const std::function<void()>& call) {
    QTimer poll;
    poll.setInterval(10);
    // The timer fires inside the dialog's own event loop, since call() blocks there; the
    // references it captures live until call() returns.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        // Stopping first means look runs for one dialog only.
        poll.stop();
        look(window);
        // Rejecting ends the modal loop, so call() returns and whenShown with it.
        window->reject();
    });
    poll.start();
    call();
}

} // namespace

// Qt's own parts of the desk speak Chinese whatever the machine's locale (the
// tests run under C.UTF-8), loaded as the desk loads them at its start.
class TestChineseTexts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The first call must succeed; it fails when Qt's Chinese translation files cannot be
        // loaded.
        QVERIFY2(useChineseTexts(), "Qt's Chinese translations are not installed");
        // A second call, as a second desk in one process makes, changes nothing.
        QVERIFY(useChineseTexts());
    }

    void messageBoxButtonsAreChinese_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("notice") << "notice" << QStringList{"确定"};
        QTest::newRow("error") << "error" << QStringList{"确定"};
        QTest::newRow("confirmation") << "confirm" << QStringList{"否", "是"};
        // A warning with a second text gets the extra button that shows its details.
        QTest::newRow("report with details") << "details" << QStringList{"显示详情...", "确定"};
    }
    void messageBoxButtonsAreChinese() {
        QFETCH(QString, kind);
        QFETCH(QStringList, buttons);
        QStringList seen;
        whenShown(
            [&](QDialog* box) {
                seen = buttonTexts(box);
                saveWindowShot(box, "message_box_" + kind);
            },
            [&] {
                if (kind == u"notice")
                    MessageBox::notice(nullptr, QStringLiteral("保存参数成功！"));
                else if (kind == u"error")
                    MessageBox::error(nullptr, QStringLiteral("数据库未连接"));
                else if (kind == u"confirm")
                    MessageBox::confirm(nullptr, QStringLiteral("提示"),
                                        QStringLiteral("确定要删除吗?"));
                else
                    MessageBox::warning(nullptr, QStringLiteral("文件中有1行不能导入"),
                                        QStringLiteral("第2行：没有可用楼宇"));
            });
        QCOMPARE(seen, buttons);
    }

    // The chooser's buttons, labels and column headings.
    void fileChooserIsChinese_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("save") << true << QStringList{"保存", "取消"};
        QTest::newRow("open") << false << QStringList{"打开", "取消"};
    }
    void fileChooserIsChinese() {
        QFETCH(bool, save);
        QFETCH(QStringList, buttons);
        // The expected texts are sorted like the seen ones, which buttonTexts returns in sorted
        // order.
        buttons.sort();
        QTemporaryDir dir;
        QStringList seen;
        QStringList english;
        whenShown(
            [&](QDialog* chooser) {
                QVERIFY(qobject_cast<QFileDialog*>(chooser));
                seen = buttonTexts(chooser);
                saveWindowShot(chooser, save ? QStringLiteral("file_chooser_save")
                                             : QStringLiteral("file_chooser_open"));
                // Only visible labels count, and their texts are kept with their marks so a
                // failure shows them as written.
                for (const QLabel* label : chooser->findChildren<QLabel*>())
                    if (label->isVisible() && hasLatinWord(withoutMnemonic(label->text())))
                        english << label->text();
                for (const QTreeView* list : chooser->findChildren<QTreeView*>()) {
                    // Column headings come from the header's model, which names the file list's
                    // columns.
                    const QAbstractItemModel* model = list->header()->model();
                    for (int column = 0; column < model->columnCount(); ++column) {
                        const QString heading =
                            model->headerData(column, Qt::Horizontal).toString();
                        if (hasLatinWord(heading))
                            english << heading;
                    }
                }
            },
            [&] {
                const QString filter = QStringLiteral("CSV 文件 (*.csv);;所有文件 (*)");
                // The save chooser starts on a suggested file in the empty temporary directory,
                // the open chooser on the directory itself.
                if (save)
                    FileDialog::saveFileName(nullptr, QStringLiteral("导出设备信息"),
                                             dir.filePath(QStringLiteral("设备信息.csv")), filter);
                else
                    FileDialog::openFileName(nullptr, QStringLiteral("导入设备信息"), dir.path(),
                                             filter);
            });
        QCOMPARE(seen, buttons);
        QCOMPARE(english, QStringList{});
    }

    // Date editors and calendars take their month and day names from here.
    void defaultLocaleIsChinese() {
        // The default locale is the one set by useChineseTexts in initTestCase.
        QCOMPARE(QLocale().language(), QLocale::Chinese);
        QCOMPARE(QLocale().territory(), QLocale::China);
    }
};

QTEST_MAIN(TestChineseTexts)
#include "test_chinese_texts.moc"
