#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

namespace corvanta {

// Drives a window the way an operator would: controls are found by their
// objectName, text is typed into boxes, buttons are clicked.
template <typename T> T* namedChild(const QObject* window, const QString& name) {
    T* widget = window->findChild<T*>(name);
    if (!widget)
        qFatal("no child %s", qPrintable(name));
    return widget;
}

// Replaces the box's text by typing; keyClicks knows only ASCII, and the
// names and addresses typed here are Chinese.
inline void typeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text, Qt::NoModifier);
}

inline void clickNamed(const QObject* window, const QString& name) {
    QTest::mouseClick(namedChild<QAbstractButton>(window, name), Qt::LeftButton);
}

} // namespace corvanta
