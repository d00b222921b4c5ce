#include "gui/widgets/message_box.h"

#include <QMessageBox>
#include <QQueue>

namespace corvanta {

namespace {

struct AnsweringState {
    bool on = false;
    QQueue<bool> answers;
    std::function<bool(const QString&, const QString&)> answerer;
    QList<MessageBox::Shown> shown;
};

AnsweringState& answering() {
    static AnsweringState state;
    return state;
}

} // namespace

void MessageBox::show(QWidget* parent, int icon, const QString& caption, const QString& text,
                      const QString& details) {
    if (answering().on) {
        answering().shown.append({caption, text, details});
        return;
    }
    QMessageBox box(static_cast<QMessageBox::Icon>(icon), caption, text, QMessageBox::Ok, parent);
    box.setDetailedText(details);
    box.exec();
}

void MessageBox::notice(QWidget* parent, const QString& text) {
    show(parent, QMessageBox::Information, QStringLiteral("提示"), text);
}

void MessageBox::warning(QWidget* parent, const QString& text) {
    show(parent, QMessageBox::Warning, QStringLiteral("警告"), text);
}

void MessageBox::warning(QWidget* parent, const QString& text, const QString& details) {
    show(parent, QMessageBox::Warning, QStringLiteral("警告"), text, details);
}

void MessageBox::information(QWidget* parent, const QString& text) {
    show(parent, QMessageBox::Information, QStringLiteral("信息提示"), text);
}

void MessageBox::cardNotice(QWidget* parent, const QString& text) {
    show(parent, QMessageBox::Information, QStringLiteral("制卡提示"), text);
}

void MessageBox::captioned(QWidget* parent, const QString& caption, const QString& text) {
    show(parent, QMessageBox::Information, caption, text);
}

void MessageBox::error(QWidget* parent, const QString& text) {
    show(parent, QMessageBox::Critical, QStringLiteral("错误"), text);
}

void MessageBox::error(QWidget* parent, const QString& text, const QString& details) {
    show(parent, QMessageBox::Critical, QStringLiteral("错误"), text, details);
}

bool MessageBox::confirm(QWidget* parent, const QString& caption, const QString& text) {
    if (answering().on) {
        answering().shown.append({caption, text, {}});
        if (answering().answerer)
            return answering().answerer(caption, text);
        return answering().answers.isEmpty() ? true : answering().answers.dequeue();
    }
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void MessageBox::setAnswering(bool on) {
    answering() = AnsweringState{};
    answering().on = on;
}

void MessageBox::setNextAnswer(bool yes) {
    answering().answers.enqueue(yes);
}

void MessageBox::setAnswerer(std::function<bool(const QString&, const QString&)> answer) {
    answering().answerer = std::move(answer);
}

QList<MessageBox::Shown> MessageBox::takeShown() {
    return std::exchange(answering().shown, {});
}

} // namespace corvanta
