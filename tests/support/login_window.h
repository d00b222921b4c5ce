#pragma once

#include "core/store/tables/card_store.h"
#include "gui/login/login_window.h"
#include "support/widget_driver.h"
#include "support/window_shots.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

namespace corvanta::test {

// As the desk does: the login window is on screen before it gets the database.
inline void showLoginWindow(std::unique_ptr<LoginWindow>& form, CardStore& db) {
    form = std::make_unique<LoginWindow>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->useDatabase(db);
}

// For an event filter watching the desk start: true once the login window's
// "登录" becomes usable, and the window is then cancelled.
inline bool cancelledOnceLoginPossible(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::EnabledChange || watched->objectName() != u"LoginButton")
        return false;
    auto* button = qobject_cast<QWidget*>(watched);
    if (!button || !button->isEnabled())
        return false;
    if (auto* login = qobject_cast<QDialog*>(button->window()))
        QMetaObject::invokeMethod(login, &QDialog::reject, Qt::QueuedConnection);
    return true;
}

// The login window on screen, once it may be used.
inline LoginWindow* shownLogin() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* login = qobject_cast<LoginWindow*>(window);
            login && login->isVisible() &&
            namedChild<QPushButton>(login, QStringLiteral("LoginButton"))->isEnabled())
            return login;
    return nullptr;
}

// Logs the operator in at the login window the desk brings back, when it
// comes; a shot of it under shotName when one is given.
inline void logInWhenAsked(const QString& userName, const QString& password, bool* asked,
                           const QString& shotName = QString()) {
    QTimer::singleShot(50, [=] {
        LoginWindow* login = shownLogin();
        if (!login) {
            logInWhenAsked(userName, password, asked, shotName);
            return;
        }
        *asked = true;
        if (!shotName.isEmpty())
            saveWindowShot(login, shotName);
        typeInto(namedChild<QLineEdit>(login, QStringLiteral("UserName")), userName);
        typeInto(namedChild<QLineEdit>(login, QStringLiteral("Password")), password);
        clickNamed(login, QStringLiteral("LoginButton"));
    });
}

} // namespace corvanta::test
