#include "gui/main_window/global_hot_key.h"

#include <QCoreApplication>
#include <QGuiApplication>

#ifdef CORVANTA_HAVE_X11
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
#endif

namespace corvanta {

#ifdef CORVANTA_HAVE_X11
namespace {

// Caps Lock and Num Lock change the modifier state; the key is grabbed under
// every combination of them so that it works whatever the lock lights say.
constexpr unsigned kLockVariants[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
constexpr unsigned kDecisiveModifiers = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

bool g_grabRefused = false;

int noteRefusedGrab(Display*, XErrorEvent* error) {
    if (error->error_code == BadAccess)
        g_grabRefused = true;
    return 0;
}

Display* x11Display() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

} // namespace
#endif

GlobalHotKey::GlobalHotKey(QObject* parent) : QObject(parent) {
    grab();
    if (isActive())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

GlobalHotKey::~GlobalHotKey() {
    if (isActive())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    ungrab();
}

void GlobalHotKey::grab() {
#ifdef CORVANTA_HAVE_X11
    Display* display = x11Display();
    if (!display)
        return;
    const unsigned keyCode = XKeysymToKeycode(display, XK_F8);
    if (keyCode == 0)
        return;
    XSync(display, False);
    g_grabRefused = false;
    XErrorHandler previous = XSetErrorHandler(noteRefusedGrab);
    for (unsigned locks : kLockVariants)
        XGrabKey(display, static_cast<int>(keyCode), Mod1Mask | locks, DefaultRootWindow(display),
                 True, GrabModeAsync, GrabModeAsync);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (g_grabRefused) {
        // Another program holds Alt+F8: give back the variants we did get.
        for (unsigned locks : kLockVariants)
            XUngrabKey(display, static_cast<int>(keyCode), Mod1Mask | locks,
                       DefaultRootWindow(display));
        XSync(display, False);
        return;
    }
    m_keyCode = keyCode;
#endif
}

void GlobalHotKey::ungrab() {
#ifdef CORVANTA_HAVE_X11
    Display* display = x11Display();
    if (!display || !isActive())
        return;
    for (unsigned locks : kLockVariants)
        XUngrabKey(display, static_cast<int>(m_keyCode), Mod1Mask | locks,
                   DefaultRootWindow(display));
    XSync(display, False);
    m_keyCode = 0;
#endif
}

bool GlobalHotKey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#ifdef CORVANTA_HAVE_X11
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    if (press->detail != m_keyCode || (press->state & kDecisiveModifiers) != Mod1Mask)
        return false;
    // Consumed here, so the desk's own shortcut does not open the window twice.
    // Queued: the window opens modally, which must not happen inside the
    // windowing system's event dispatch.
    QMetaObject::invokeMethod(this, &GlobalHotKey::activated, Qt::QueuedConnection);
    return true;
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
    return false;
#endif
}

} // namespace corvanta
