#pragma once

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

namespace corvanta {

// Renders of the windows the tests drive, for a person to look at: with
// CORVANTA_SHOTS set to a folder, each is saved there as <name>.png.
inline bool windowShotsWanted() {
    return qEnvironmentVariableIsSet("CORVANTA_SHOTS");
}

inline void saveWindowShot(QWidget* window, const QString& name) {
    if (!windowShotsWanted())
        return;
    QApplication::processEvents();
    const QString path =
        qEnvironmentVariable("CORVANTA_SHOTS") + u'/' + name + QStringLiteral(".png");
    QVERIFY2(window->grab().save(path), qPrintable(path));
}

} // namespace corvanta
