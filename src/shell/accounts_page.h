#pragma once

#include <QWidget>

class QStackedWidget;
class QTreeWidget;

namespace corvanta {

class HintLineEdit;
class TDM4;

// Page "帐户管理" of tab 1: change one's own password; administrators also
// create accounts and delete other accounts.
class AccountsPage : public QWidget {
    Q_OBJECT

public:
    explicit AccountsPage(TDM4& db, QWidget* parent = nullptr);

    // Shows who is logged in on the change-password sub-page.
    void showLoginName(const QString& userName);

private:
    QWidget* makeChangePasswordPage();
    QWidget* makeCreateAccountPage();
    QWidget* makeOtherAccountsPage();

    TDM4& m_db;
    QStackedWidget* m_pages;
};

} // namespace corvanta
