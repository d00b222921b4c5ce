/*
 * Builds a temporary database file and a main window over it for GUI tests, with MessageBox
 * answering switched on and the login name set to "admin". Call show() before child(), type() or
 * click(), since they reach through form.
 */
#pragma once

#include "shell/login_session.h"
#include "shell/main_form.h"
#include "shell/message_box.h"
#include "store/tdm4.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace corvanta {

// A fresh database and a main window over it, shown offscreen as after a login.
class MainFormFixture {
public:
    MainFormFixture() {
        MessageBox::setAnswering(true);
        LoginUserName = QStringLiteral("admin");
        db = std::make_unique<TDM4>(m_dir.filePath(QStringLiteral("CardDbase.db")));
    }
    ~MainFormFixture() {
        // Window before its database, and both before m_dir: m_dir, declared last, is destroyed
        // first among the members.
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

    // Stops the run with qFatal instead of returning null, so callers use the pointer directly.
    template <typename T> T* child(const QString& name) const {
        T* widget = form->findChild<T*>(name);
        if (!widget)
            qFatal("no child %s", qPrintable(name));
        return widget;
    }

    void type(const QString& box, const QString& text) const {
        auto* edit = child<QLineEdit>(box);
        edit->setFocus();
        // With all selected, the typed text replaces the contents; an empty text becomes one
        // Backspace, clearing the box.
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else // keyClicks knows only ASCII; names here are Chinese
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text, Qt::NoModifier);
    }
    void click(const QString& button) const {
        QTest::mouseClick(child<QAbstractButton>(button), Qt::LeftButton);
    }

    QString dir() const { return m_dir.path(); }

    std::unique_ptr<TDM4> db;
    std::unique_ptr<TMainForm> form;

private:
    QTemporaryDir m_dir;
};

} // namespace corvanta
