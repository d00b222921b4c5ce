#pragma once

#include <QDialog>
#include <QList>

namespace corvanta {

class TDM4;

// The record and card windows: created once, hidden, after an accepted login
// and reused for the whole run.
class RecordWindows {
public:
    RecordWindows(TDM4& db, QWidget* owner);

    QDialog* window(const QString& className) const;
    const QList<QDialog*>& all() const { return m_windows; }

private:
    QList<QDialog*> m_windows;
};

} // namespace corvanta
