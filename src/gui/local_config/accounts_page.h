#pragma once

#include "core/store/tables/store_changes.h"

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvanta {

class HintLineEdit;
class CardStore;

// Page "帐户管理" of tab 1: change one's own password; administrators also
// create accounts, delete other accounts and lift the lock of a name locked
// after wrong passwords.
class AccountsPage : public QWidget {
    Q_OBJECT

public:
    explicit AccountsPage(CardStore& db, QWidget* parent = nullptr);

    // Shows who is logged in on the change-password sub-page.
    void showLoginName(const QString& userName);
    // For ChangeWatch::changed: the accounts another desk added, changed or
    // deleted show in the list at once, the selection kept.
    void followOtherDesks(const StoreChanges& changes);

private:
    enum SubPage { ChangePasswordPage, CreateAccountPage, OtherAccountsPage };

    QWidget* makeChangePasswordPage();
    QWidget* makeCreateAccountPage();
    QWidget* makeOtherAccountsPage();

    // The three links and the buttons of the sub-pages.
    void manageOtherAccounts();
    void startNewAccount();
    void createAccount();
    void deleteSelectedAccount();
    // Lifts the lock of the first selected account's name.
    void unlockSelectedAccount();
    QTreeWidgetItem* firstSelectedAccount() const;
    void changePassword();
    // Tells an operator without administrator rights so; reads them afresh.
    bool passesRightsCheck();
    void fillAccountList();
    void addAccountEntry(const QString& userName, const QString& right);
    void connectCommand(QPushButton* button, std::function<void()> command);

    CardStore& m_db;
    QStackedWidget* m_pages;
    QLabel* m_loginName = nullptr;
    HintLineEdit* m_currentPassword = nullptr;
    HintLineEdit* m_newPassword = nullptr;
    HintLineEdit* m_confirmPassword = nullptr;
    HintLineEdit* m_newAccountName = nullptr;
    HintLineEdit* m_newAccountPassword = nullptr;
    QRadioButton* m_administratorRight = nullptr;
    QTreeWidget* m_accountList = nullptr;
};

} // namespace corvanta
