/*
 * Every box goes through one shared answering state. With answering off, each box is built and run
 * modally. With it on, recorded() appends the box's caption, text and details to the shown list,
 * passes the box to the optional shooter, and exec is skipped. confirm and choose then take their
 * result from answer() instead of a click. setAnswering clears the whole state, so tests must call
 * it before queuing answers or setting an answerer or shooter.
 */
#include "gui/widgets/message_box.h"

#include <QMessageBox>
#include <QPushButton>
#include <QQueue>

namespace corvanta {

namespace {

// The answerer, when set, overrides the queued answers. shown collects every recorded box until
// takeShown empties it.
struct AnsweringState {
    bool on = false;
    QQueue<bool> answers;
    std::function<bool(const QString&, const QString&)> answerer;
    std::function<void(QWidget*)> shooter;
    QList<MessageBox::Shown> shown;
};

// A function-local static, built on first use and shared by every MessageBox call.
AnsweringState& answering() {
    static AnsweringState state;
    return state;
}

// Records the box instead when answering; true when it is to be shown.
bool recorded(QMessageBox& box, const QString& details = {}) {
    if (!answering().on)
        return false;
    answering().shown.append({box.windowTitle(), box.text(), details});
    if (answering().shooter)
        answering().shooter(&box);
    return true;
}

// Relies on recorded() having just appended the box, so shown.last() is the question being
// answered. Example: after setNextAnswer(false), the next confirm yields false, and any later
// confirm yields true once the queue is empty.
bool answer() {
    if (answering().answerer) {
        const MessageBox::Shown& asked = answering().shown.last();
        return answering().answerer(asked.caption, asked.text);
    }
    return answering().answers.isEmpty() ? true : answering().answers.dequeue();
}

} // namespace

void MessageBox::show(QWidget* parent, int icon, const QString& caption, const QString& text,
                      const QString& details) {
    // icon carries a QMessageBox::Icon value, which the private signature passes as an int.
    QMessageBox box(static_cast<QMessageBox::Icon>(icon), caption, text, QMessageBox::Ok, parent);
    box.setDetailedText(details);
    if (!recorded(box, details))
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
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    // No is the default, so pressing Enter does not confirm.
    box.setDefaultButton(QMessageBox::No);
    if (recorded(box))
        return answer();
    return box.exec() == QMessageBox::Yes;
}

bool MessageBox::choose(QWidget* parent, const QString& text, const QString& first,
                        const QString& second) {
    // NoButton leaves only the two buttons added below, so the first one is the only way to a true
    // result.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("警告"), text, QMessageBox::NoButton,
                    parent);
    QPushButton* firstButton = box.addButton(first, QMessageBox::AcceptRole);
    box.addButton(second, QMessageBox::RejectRole);
    box.setDefaultButton(firstButton);
    if (recorded(box))
        return answer();
    box.exec();
    // Any way of closing the box other than the first button, including the second button, yields
    // false.
    return box.clickedButton() == firstButton;
}

void MessageBox::setAnswering(bool on) {
    // Assigning a fresh state also drops queued answers, the answerer, the shooter and recorded
    // boxes, both when answering is switched on and when it is switched off.
    answering() = AnsweringState{};
    answering().on = on;
}

void MessageBox::setNextAnswer(bool yes) {
    answering().answers.enqueue(yes);
}

void MessageBox::setAnswerer(std::function<bool(const QString&, const QString&)> answer) {
    answering().answerer = std::move(answer);
}

void MessageBox::setShooter(std::function<void(QWidget*)> shoot) {
    answering().shooter = std::move(shoot);
}

QList<MessageBox::Shown> MessageBox::takeShown() {
    // Hands over the recorded boxes and empties the list, so each call sees only the boxes shown
    // since the previous call.
    return std::exchange(answering().shown, {});
}

} // namespace corvanta
