#pragma once

#include <QDialog>

class QLineEdit;

namespace corvanta {

class TDM4;

// The factory settings window "出厂设置", opened with Alt+F8: community
// number, card sectors and card key code of the `config` row.
class TSupperSet : public QDialog {
    Q_OBJECT

public:
    explicit TSupperSet(TDM4& db, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadSettings();
    void storeSettings();

    TDM4& m_db;
    QLineEdit* m_communityNumber;
    QLineEdit* m_firstSector;
    QLineEdit* m_lastSector;
    QLineEdit* m_keyCode;
};

} // namespace corvanta
