#pragma once

#include <QDialog>
#include <QWidget>

namespace corvanta {

// The record and card windows belong to the main window and the desk reaches
// each through the tab it was handed to; a test, which has no such tab of its
// own, finds one by its objectName among the main window's children.
inline QDialog* recordWindow(const QWidget* mainWindow, const QString& name) {
    auto* window = mainWindow->findChild<QDialog*>(name, Qt::FindDirectChildrenOnly);
    if (!window)
        qFatal("no record window %s", qPrintable(name));
    return window;
}

} // namespace corvanta
