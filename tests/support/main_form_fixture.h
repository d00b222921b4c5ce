#pragma once

#include "core/desk/login_session.h"
#include "gui/main_window/main_form.h"
#include "gui/widgets/chinese_texts.h"
#include "gui/widgets/message_box.h"
#include "support/database_fixture.h"
#include "support/widget_driver.h"

#include <QTest>
#include <memory>

namespace corvanta {

// A fresh database and a main window over it, shown offscreen as after a login:
// Qt's own texts in Chinese, as the desk starts.
class MainFormFixture : public DatabaseFixture {
public:
    MainFormFixture() {
        useChineseTexts();
        MessageBox::setAnswering(true);
        LoginUserName = QStringLiteral("admin");
        open();
    }
    ~MainFormFixture() {
        form.reset();
        close();
        MessageBox::takeShown();
        MessageBox::setAnswering(false);
    }

    TMainForm& show() {
        form = std::make_unique<TMainForm>(db());
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            qFatal("main window not exposed");
        return *form;
    }

    template <typename T> T* child(const QString& name) const {
        return namedChild<T>(form.get(), name);
    }
    void type(const QString& box, const QString& text) const {
        typeInto(child<QLineEdit>(box), text);
    }
    void click(const QString& button) const { clickNamed(form.get(), button); }

    std::unique_ptr<TMainForm> form;
};

} // namespace corvanta
