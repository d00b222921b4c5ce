// Start-up to the painted login window, against a Qt window with one label:
// whole processes, from start until their window has painted itself. The
// desk opens and checks its database once the login window is on screen, so
// a second row times it until "登录" takes input, against the label shown
// after the same database open and checks.
#include "bench/bench_support.h"
#include "core/store/tables/card_store.h"
#include "gui/startup/startup.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace corvanta;
using namespace corvanta::bench;

namespace {

constexpr int kRuns = 21;

// A child marks each moment it is timed at with a line to its parent.
void mark() {
    std::fputs("now\n", stdout);
    std::fflush(stdout);
}

// Marks the window's paint and ends the process.
class QuitOnPaint : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            mark();
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }
};

int labelChild(QApplication& app) {
    QLabel label(QStringLiteral("登录"));
    QuitOnPaint quit;
    label.installEventFilter(&quit);
    label.show();
    return app.exec();
}

int openedLabelChild(QApplication& app, const QString& databasePath) {
    const CardStore db(databasePath, MissingFile::Refuse);
    if (!db.isOpen())
        return 1;
    return labelChild(app);
}

// The desk's own start-up: marks the login window's first paint and the
// moment "登录" takes input, then cancels the window.
class LoginMarks : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->objectName() == u"TLoginForm" &&
            !m_painted) {
            m_painted = true;
            mark();
        }
        auto* button = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::EnabledChange && watched->objectName() == u"LoginButton" &&
            button->isEnabled()) {
            mark();
            if (auto* login = qobject_cast<QDialog*>(button->window()))
                QTimer::singleShot(0, login, &QDialog::reject);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_painted = false;
};

int loginChild(QApplication& app, const QString& databasePath) {
    LoginMarks marks;
    app.installEventFilter(&marks);
    return runDesk(databasePath, QString());
}

// The times of the child's first marks, from the moment it was started.
QList<double> runChild(const QString& program, const QStringList& args, int marks) {
    QElapsedTimer timer;
    timer.start();
    QProcess child;
    child.start(program, args);
    QList<double> times;
    while (times.size() < marks && child.waitForReadyRead(60000))
        while (times.size() < marks && child.canReadLine()) {
            child.readLine();
            times << double(timer.nsecsElapsed()) / 1e6;
        }
    child.waitForFinished(60000);
    return times.size() == marks ? times : QList<double>(marks, 0.0);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (printedHeader(args))
        return 0;
    if (args.contains(QStringLiteral("--label-child")))
        return labelChild(app);
    if (args.size() == 3 && args[1] == u"--login-child")
        return loginChild(app, args[2]);
    if (args.size() == 3 && args[1] == u"--opened-label-child")
        return openedLabelChild(app, args[2]);

    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("CardDbase.db"));
    { CardStore db(database); }
    const QString self = app.applicationFilePath();
    QList<double> label;
    QList<double> openedLabel;
    QList<double> loginPainted;
    QList<double> loginReady;
    for (int run = 0; run < kRuns; ++run) {
        label << runChild(self, {QStringLiteral("--label-child")}, 1).first();
        openedLabel
            << runChild(self, {QStringLiteral("--opened-label-child"), database}, 1).first();
        const QList<double> login = runChild(self, {QStringLiteral("--login-child"), database}, 2);
        loginPainted << login[0];
        loginReady << login[1];
    }
    report(QStringLiteral("start-up to the painted login window"),
           QStringLiteral("one-label window"), {median(label), median(loginPainted)});
    report(QStringLiteral("start-up until the login takes input"),
           QStringLiteral("label after the database is checked"),
           {median(openedLabel), median(loginReady)});
    return 0;
}
