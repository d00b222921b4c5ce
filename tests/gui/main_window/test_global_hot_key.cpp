/*
 * Exercises GlobalHotKey against a live X server. xdotool types keys into the server, and
 * ServerRoundTrip then shows that every resulting event has reached the program before the
 * activated signal is counted. Two more tests open a second X connection to compete for the same
 * Alt+F8 grab. They check that a grab held elsewhere leaves the hot key inactive, and that a
 * destroyed hot key releases its grab. The whole class is skipped on any platform other than xcb.
 */
#include "gui/main_window/global_hot_key.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

using namespace corvanta;

namespace {

// A message this program sends itself through the X server comes back behind
// every event the server had queued for it before, and its queued signal
// behind every signal those events queued: once it is back, the keys typed
// earlier have done all they will do.
class ServerRoundTrip : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // The window is a 1x1 InputOnly child of the root and is never mapped. It only gives the
    // client message its own destination, and the interned atom tags the message as this test's.
    ServerRoundTrip()
        : m_display(qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display()),
          m_window(XCreateWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0,
                                 InputOnly, nullptr, 0, nullptr)),
          m_type(XInternAtom(m_display, "CORVANTA_TEST_ROUND_TRIP", False)) {
        // The filter is installed at construction, so it is in place before travel sends anything.
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~ServerRoundTrip() override {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        XDestroyWindow(m_display, m_window);
        // XSync waits until the server has processed the destroy before the object goes away.
        XSync(m_display, False);
    }

    bool travel() {
        QSignalSpy back(this, &ServerRoundTrip::returned);
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = m_window;
        message.xclient.message_type = m_type;
        message.xclient.format = 32;
        // With an empty event mask, the X protocol delivers the event to the client that created
        // the destination window, which is this program.
        XSendEvent(m_display, m_window, False, NoEventMask, &message);
        // XFlush sends the request now instead of leaving it in Xlib's buffer, where it would
        // never come back.
        XFlush(m_display);
        // QSignalSpy::wait runs the event loop until returned fires, and returns false if its
        // timeout runs out first.
        return back.wait();
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit of response_type is set on events delivered through SendEvent, so it is
        // masked off before comparing with XCB_CLIENT_MESSAGE.
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        if (client->window != m_window || client->type != m_type)
            return false;
        // A queued call places returned behind any signals that the earlier key events queued,
        // instead of firing it ahead of them.
        QMetaObject::invokeMethod(this, &ServerRoundTrip::returned, Qt::QueuedConnection);
        // Returning true consumes the message, so Qt handles it no further.
        return true;
    }

signals:
    void returned();

private:
    Display* m_display;
    Window m_window;
    Atom m_type;
};

} // namespace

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
        // Num Lock is toggled on before and off after, so the grab must also match Alt+F8 with Num
        // Lock's modifier set.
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
        // xdotool must exit 0; otherwise no keys were typed, and a zero count would prove nothing.
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                                   QStringList{QStringLiteral("key")} + keys.split(' ')),
                 0);
        ServerRoundTrip roundTrip;
        // The count is final only after the round trip; counting at once could miss an activation
        // still waiting in the queue.
        QVERIFY(roundTrip.travel());
        QCOMPARE(activated.count(), activations);
    }

    void keyHeldByAnotherProgramIsLeftToIt() {
        Display* other = XOpenDisplay(nullptr);
        QVERIFY(other);
        const int keyCode = XKeysymToKeycode(other, XK_F8);
        // A second connection grabs Alt (Mod1) + F8 on the root, and XSync makes sure that grab is
        // in place before GlobalHotKey tries its own.
        XGrabKey(other, keyCode, Mod1Mask, DefaultRootWindow(other), True, GrabModeAsync,
                 GrabModeAsync);
        XSync(other, False);
        {
            GlobalHotKey hotKey;
            QVERIFY(!hotKey.isActive());
        }
        // Closing the other connection makes the server drop its grab, after which a new hot key
        // can take it.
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
        // The counter is static because the handler is a capture-less lambda converted to a plain
        // function pointer.
        static int refusals = 0;
        XSetErrorHandler([](Display*, XErrorEvent* error) -> int {
            // A BadAccess error would mean the destroyed hot key still holds the combination.
            refusals += error->error_code == BadAccess;
            return 0;
        });
        XGrabKey(other, XKeysymToKeycode(other, XK_F8), Mod1Mask, DefaultRootWindow(other), True,
                 GrabModeAsync, GrabModeAsync);
        // XSync forces any error from the grab to be reported, and counted, before the compare.
        XSync(other, False);
        XCloseDisplay(other);
        QCOMPARE(refusals, 0);
    }
};

QTEST_MAIN(TestGlobalHotKey)
#include "test_global_hot_key.moc"
