#pragma once

#include <QMainWindow>

namespace corvanta {

class TDM4;

// The hub of the desk: its tabs carry every command.
class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainForm(TDM4& db, QWidget* parent = nullptr);

private:
    TDM4& m_db;
};

} // namespace corvanta
