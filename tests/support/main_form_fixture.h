#pragma once

#include "core/desk/login_session.h"
#include "core/store/tdm4.h"
#include "gui/main_window/main_form.h"
#include "gui/widgets/chinese_texts.h"
#include "gui/widgets/message_box.h"
#include "support/widget_driver.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace corvanta {

// A fresh database and a main window over it, shown offscreen as after a login:
// Qt's own texts in Chinese, as the desk starts.
class MainFormFixture {
public:
    MainFormFixture() {
        useChineseTexts();
        MessageBox::setAnswering(true);
        LoginUserName = QStringLiteral("admin");
        db = std::make_unique<TDM4>(m_dir.filePath(QStringLiteral("CardDbase.db")));
    }
    ~MainFormFixture() {
        form.reset();
        db.reset();
        MessageBox::takeShown();
        MessageBox::setAnswering(false);
    }

    TMainForm& show() {
        form = std::make_unique<TMainForm>(*db);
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

    QString dir() const { return m_dir.path(); }

    std::unique_ptr<TDM4> db;
    std::unique_ptr<TMainForm> form;

private:
    QTemporaryDir m_dir;
};

} // namespace corvanta
