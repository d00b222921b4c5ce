#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace corvanta {

// Every notice, warning, confirmation and error of the system goes through
// here. Tests switch it to answering mode: boxes are then recorded instead of
// shown, and confirmations take the answers the test queued.
class MessageBox {
public:
    struct Shown {
        QString caption;
        QString text;
        QString details;
    };

    static void notice(QWidget* parent, const QString& text);  // "提示"
    static void warning(QWidget* parent, const QString& text); // "警告"
    // A warning with a long text (a list of refused lines) the operator can
    // unfold and scroll.
    static void warning(QWidget* parent, const QString& text, const QString& details);
    static void information(QWidget* parent, const QString& text); // "信息提示"
    static void cardNotice(QWidget* parent, const QString& text);  // "制卡提示"
    // An information box under a caption of the card commands' message table.
    static void captioned(QWidget* parent, const QString& caption, const QString& text);
    // The standard error box for database and conversion failures.
    static void error(QWidget* parent, const QString& text);
    // The same with the engine's own words under "显示详情".
    static void error(QWidget* parent, const QString& text, const QString& details);
    // A Yes/No question; true for Yes.
    static bool confirm(QWidget* parent, const QString& caption, const QString& text);
    // A warning that offers two ways on, the first its default; true for the
    // first. Answered as a confirmation is, Yes for the first.
    static bool choose(QWidget* parent, const QString& text, const QString& first,
                       const QString& second);

    static void setAnswering(bool on);
    // The answer to the next confirmation; without one, confirmations answer Yes.
    static void setNextAnswer(bool yes);
    // Answers every confirmation from now on (until answering is switched
    // again), for a test that acts when the question comes, as an operator
    // who puts a card on the reader before pressing Yes.
    static void
    setAnswerer(std::function<bool(const QString& caption, const QString& text)> answer);
    static QList<Shown> takeShown();
    // While answering, hands every box to shoot as it would be shown, for a
    // test that renders it.
    static void setShooter(std::function<void(QWidget* box)> shoot);

private:
    static void show(QWidget* parent, int icon, const QString& caption, const QString& text,
                     const QString& details = {});
};

} // namespace corvanta
