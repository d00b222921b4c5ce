#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QStringList>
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

// The objectNames of the controls inside root that Tab stops at, in the order
// it takes them; Qt's own inner parts are left out.
inline QStringList tabOrder(QWidget* root) {
    QStringList chain;
    for (QWidget* next = root->nextInFocusChain(); next != root && chain.size() <= 200;
         next = next->nextInFocusChain())
        if (root->isAncestorOf(next) && next->isVisibleTo(root) &&
            (next->focusPolicy() & Qt::TabFocus) && !next->objectName().startsWith(u"qt_"))
            chain << next->objectName();
    return chain;
}

inline void clickNamed(const QObject* window, const QString& name) {
    QTest::mouseClick(namedChild<QAbstractButton>(window, name), Qt::LeftButton);
}

} // namespace corvanta
