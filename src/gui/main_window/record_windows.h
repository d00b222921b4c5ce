#pragma once

#include <QDialog>
#include <QList>

namespace corvanta {

class TDM4;
class TMainForm;

// The record and card windows: created once, hidden, after an accepted login
// and reused for the whole run; each is handed to the tab that opens it.
class RecordWindows {
public:
    RecordWindows(TDM4& db, TMainForm* mainForm);

    QDialog* window(const QString& className) const;

private:
    QList<QDialog*> m_windows;
};

} // namespace corvanta
