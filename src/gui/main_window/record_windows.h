#pragma once

#include <QDialog>
#include <QList>

namespace corvanta {

class CardStore;
class MainWindow;

// The record and card windows: created once, hidden, after an accepted login
// and reused for the whole run; each is handed to the tab that opens it.
class RecordWindows {
public:
    RecordWindows(CardStore& db, MainWindow* mainWindow);

    QDialog* window(const QString& className) const;

private:
    QList<QDialog*> m_windows;
};

} // namespace corvanta
