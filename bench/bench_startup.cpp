// Start-up to the painted login window, against a Qt window with one label:
// whole processes, from start to the first paint of their window. The label
// is timed twice: alone, and after the database is opened and checked as the
// desk must before its login window, which leaves what the window costs.
#include "bench/bench_support.h"
#include "core/store/tdm4.h"
#include "gui/startup/startup.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

using namespace corvanta;
using namespace corvanta::bench;

namespace {

constexpr int kRuns = 21;

// Ends the process once the window has painted itself.
class QuitOnPaint : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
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
    const TDM4 db(databasePath, MissingFile::Refuse);
    if (!db.isOpen())
        return 1;
    return labelChild(app);
}

// The desk's own start-up, ended by cancelling its login window once that
// has painted itself.
class CancelLoginOnPaint : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->objectName() == u"TLoginForm")
            if (auto* login = qobject_cast<QDialog*>(watched))
                QTimer::singleShot(0, login, &QDialog::reject);
        return QObject::eventFilter(watched, event);
    }
};

int loginChild(QApplication& app, const QString& databasePath) {
    CancelLoginOnPaint cancel;
    app.installEventFilter(&cancel);
    return runDesk(databasePath, QString());
}

double runChild(const QString& program, const QStringList& args) {
    QElapsedTimer timer;
    timer.start();
    QProcess child;
    child.start(program, args);
    child.waitForFinished(60000);
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--header"))) {
        header();
        return 0;
    }
    if (args.contains(QStringLiteral("--label-child")))
        return labelChild(app);
    if (args.size() == 3 && args[1] == u"--login-child")
        return loginChild(app, args[2]);
    if (args.size() == 3 && args[1] == u"--opened-label-child")
        return openedLabelChild(app, args[2]);

    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("CardDbase.db"));
    { TDM4 db(database); }
    const QString self = app.applicationFilePath();
    QList<double> label;
    QList<double> openedLabel;
    QList<double> login;
    for (int run = 0; run < kRuns; ++run) {
        label << runChild(self, {QStringLiteral("--label-child")});
        openedLabel << runChild(self, {QStringLiteral("--opened-label-child"), database});
        login << runChild(self, {QStringLiteral("--login-child"), database});
    }
    report(QStringLiteral("start-up to the painted login window"),
           QStringLiteral("one-label window"), {median(label), median(login)});
    report(QStringLiteral("start-up to the painted login window"),
           QStringLiteral("label after the database is checked"),
           {median(openedLabel), median(login)});
    return 0;
}
