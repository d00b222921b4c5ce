#pragma once

#include <QWidget>

class QStackedWidget;

namespace corvanta {

class AccountsPage;
class SettingsPage;
class CardStore;

// Tab 1 "本地配置": two buttons switch an inner area between the accounts
// page (0) and the system configuration page (1), which is shown first.
class LocalConfigTab : public QWidget {
    Q_OBJECT

public:
    explicit LocalConfigTab(CardStore& db, QWidget* parent = nullptr);

    AccountsPage* accountsPage() const { return m_accounts; }
    SettingsPage* settingsPage() const { return m_settings; }

private:
    QStackedWidget* m_pages;
    AccountsPage* m_accounts;
    SettingsPage* m_settings;
};

} // namespace corvanta
