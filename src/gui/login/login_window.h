#pragma once

#include <QDialog>

class QCheckBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvanta {

class CardStore;

// The login window. It needs no database to be drawn, so it can be on screen
// before the file is opened; "登录" waits until it has its accounts. A new
// database has no account yet: the window then asks for the first
// administrator instead of a login.
class LoginWindow : public QDialog {
    Q_OBJECT

public:
    explicit LoginWindow(QWidget* parent = nullptr);

    // Takes the accounts of db: a file without any gets the first-administrator
    // form, otherwise the remembered login is filled in. Then "登录" works.
    void useDatabase(CardStore& db);

    // 0 until a login attempt, 1 after an accepted login, -1 after a wrong password.
    int loginState = 0;

    // 1 accepted, -1 wrong password, -2 empty password, 0 for an empty user
    // name. Asks the database given to useDatabase.
    int checkLogin();

signals:
    // Once, as soon as the window's first paint is done.
    void firstPainted();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* buildTitle();
    void buildFirstAccountHint();
    QFormLayout* buildAccountFields();
    void buildRememberBox();
    QHBoxLayout* buildButtonRow();
    void buildErrorLine();
    void arrangeControls(QLabel* title, QFormLayout* fields, QHBoxLayout* buttons);
    void connectControls();

    void loadRemembered();
    void logIn();
    // Tells that the typed name is locked for that many more minutes.
    void showLocked(int minutes);
    void createFirstAccount();
    void storeRemembered(const QString& userName, const QString& right);
    void finishLogin();
    void setFirstAccountMode(bool on);

    CardStore* m_db = nullptr;
    QLineEdit* m_userName;
    QLineEdit* m_password;
    QLabel* m_passwordAgainLabel;
    QLineEdit* m_passwordAgain;
    QLabel* m_firstAccountHint;
    QCheckBox* m_remember;
    QPushButton* m_logIn;
    QPushButton* m_cancel;
    QLabel* m_errorLine;
    bool m_painted = false;
    bool m_firstAccount = false;
    // Set while the password box holds the remembered login's placeholder.
    QString m_rememberedToken;
};

} // namespace corvanta
