#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvanta {

class TDM4;

// The login window. A new database has no account yet: the window then asks
// for the first administrator instead of a login.
class TLoginForm : public QDialog {
    Q_OBJECT

public:
    explicit TLoginForm(TDM4& db, QWidget* parent = nullptr);

    // 0 until a login attempt, 1 after an accepted login, -1 after a wrong password.
    int frm_show = 0;

    // 1 accepted, -1 wrong password, -2 empty password, 0 for an empty user name.
    int checkPsw();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void loadRemembered();
    void logIn();
    void createFirstAccount();
    void storeRemembered(const QString& userName, const QString& right);
    void finishLogin();
    void setFirstAccountMode(bool on);

    TDM4& m_db;
    QLineEdit* m_userName;
    QLineEdit* m_password;
    QLabel* m_passwordAgainLabel;
    QLineEdit* m_passwordAgain;
    QLabel* m_firstAccountHint;
    QCheckBox* m_remember;
    QPushButton* m_logIn;
    QLabel* m_errorLine;
    bool m_loaded = false;
    bool m_firstAccount = false;
    // Set while the password box holds the remembered login's placeholder.
    QString m_rememberedToken;
};

} // namespace corvanta
