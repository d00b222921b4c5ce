#pragma once

#include "core/store/tables/card_store.h"
#include "gui/login/login_window.h"

#include <QDialog>
#include <QEvent>
#include <QTest>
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

} // namespace corvanta::test
