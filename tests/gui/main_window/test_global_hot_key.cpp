#include "gui/main_window/global_hot_key.h"

#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <X11/Xlib.h>
#include <X11/keysym.h>

using namespace corvanta;

// The desktop-wide Alt+F8 on a real X server (run under xvfb-run): keys are
// typed by xdotool while no window of the desk exists, so only a grab at the
// root window can catch them.
class TestGlobalHotKey : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X11 session");
    }

    void typedKeys_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("activations");
        QTest::newRow("Alt+F8") << "alt+F8" << 1;
        QTest::newRow("Alt+F8 with Num Lock on") << "Num_Lock alt+F8 Num_Lock" << 1;
        QTest::newRow("F8 alone") << "F8" << 0;
        QTest::newRow("Ctrl+Alt+F8") << "ctrl+alt+F8" << 0;
        QTest::newRow("Alt+F7") << "alt+F7" << 0;
    }
    void typedKeys() {
        QFETCH(QString, keys);
        QFETCH(int, activations);
        GlobalHotKey hotKey;
        QVERIFY(hotKey.isActive());
        QSignalSpy activated(&hotKey, &GlobalHotKey::activated);
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                                   QStringList{QStringLiteral("key")} + keys.split(' ')),
                 0);
        if (activations > 0)
            QTRY_COMPARE(activated.count(), activations);
        QTest::qWait(200);
        QCOMPARE(activated.count(), activations);
    }

    void keyHeldByAnotherProgramIsLeftToIt() {
        Display* other = XOpenDisplay(nullptr);
        QVERIFY(other);
        const int keyCode = XKeysymToKeycode(other, XK_F8);
        XGrabKey(other, keyCode, Mod1Mask, DefaultRootWindow(other), True, GrabModeAsync,
                 GrabModeAsync);
        XSync(other, False);
        {
            GlobalHotKey hotKey;
            QVERIFY(!hotKey.isActive());
        }
        XCloseDisplay(other);
        GlobalHotKey afterwards;
        QVERIFY(afterwards.isActive());
    }

    void keyIsGivenBackWhenTheDeskCloses() {
        {
            GlobalHotKey closed;
            QVERIFY(closed.isActive());
        }
        Display* other = XOpenDisplay(nullptr);
        QVERIFY(other);
        static int refusals = 0;
        XSetErrorHandler([](Display*, XErrorEvent* error) -> int {
            refusals += error->error_code == BadAccess;
            return 0;
        });
        XGrabKey(other, XKeysymToKeycode(other, XK_F8), Mod1Mask, DefaultRootWindow(other), True,
                 GrabModeAsync, GrabModeAsync);
        XSync(other, False);
        XCloseDisplay(other);
        QCOMPARE(refusals, 0);
    }
};

QTEST_MAIN(TestGlobalHotKey)
#include "test_global_hot_key.moc"
