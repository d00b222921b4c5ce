#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

namespace corvanta {

// Alt+F8 for the whole desktop: on an X11 session the key is grabbed at the
// root window, so it reaches the desk while another program has the focus.
// Where there is no X11 session, or another program holds the key already,
// nothing is grabbed and isActive() stays false; the desk's own shortcut then
// still serves its own windows.
class GlobalHotKey : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit GlobalHotKey(QObject* parent = nullptr);
    ~GlobalHotKey() override;

    bool isActive() const { return m_keyCode != 0; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void activated();

private:
    void grab();
    void ungrab();

    unsigned m_keyCode = 0;
};

} // namespace corvanta
