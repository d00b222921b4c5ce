#pragma once

#include <QDialog>
#include <QList>

namespace corvanta {

// The record and card windows: created once, hidden, after an accepted login
// and reused for the whole run.
class RecordWindows {
public:
    explicit RecordWindows(QWidget* owner);

    QDialog* window(const QString& className) const;
    const QList<QDialog*>& all() const { return m_windows; }

private:
    QList<QDialog*> m_windows;
};

} // namespace corvanta
