#pragma once

#include "core/desk/login_session.h"
#include "core/store/tables/accounts.h"
#include "gui/main_window/main_window.h"
#include "gui/widgets/chinese_texts.h"
#include "gui/widgets/message_box.h"
#include "support/database_fixture.h"
#include "support/widget_driver.h"

#include <QTest>
#include <memory>

namespace corvanta {

// A fresh database and a main window over it, shown offscreen as after a login:
// Qt's own texts in Chinese, as the desk starts.
class MainWindowFixture : public DatabaseFixture {
public:
    MainWindowFixture() {
        useChineseTexts();
        MessageBox::setAnswering(true);
        LoginUserName = QStringLiteral("admin");
        open();
    }
    ~MainWindowFixture() {
        form.reset();
        close();
        MessageBox::takeShown();
        MessageBox::setAnswering(false);
    }

    MainWindow& show() {
        form = std::make_unique<MainWindow>(db());
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            qFatal("main window not exposed");
        return *form;
    }

    // The logged-in "admin" as an administrator account, for the commands
    // only an administrator may use.
    void addAdministrator() {
        Accounts(db()).create(LoginUserName, QStringLiteral("secret"), QStringLiteral("1"));
    }

    template <typename T> T* child(const QString& name) const {
        return namedChild<T>(form.get(), name);
    }
    void type(const QString& box, const QString& text) const {
        typeInto(child<QLineEdit>(box), text);
    }
    void click(const QString& button) const { clickNamed(form.get(), button); }

    std::unique_ptr<MainWindow> form;
};

} // namespace corvanta
