/*
 * Builds a tab with a column of two buttons beside a stacked area that holds the accounts page and
 * the settings page. Each button's click switches the stack to its own page, and the settings page
 * is current at start. Both pages work on the same CardStore reference that the tab receives.
 */
#include "gui/local_config/local_config_tab.h"

#include "gui/local_config/accounts_page.h"
#include "gui/local_config/settings_page.h"
#include "gui/widgets/tab_widgets.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace corvanta {

LocalConfigTab::LocalConfigTab(CardStore& db, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("localConfigTab"));

    // Made in reading order, which is the order Tab takes: the buttons on the
    // left, then the page they switch.
    QPushButton* accountsButton =
        makeButton(this, QStringLiteral("accountManagementButton"), QStringLiteral("登录帐户管理"));
    QPushButton* settingsButton =
        makeButton(this, QStringLiteral("systemSettingsButton"), QStringLiteral("系统参数设置"));

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("localConfigPages"));
    // Both pages are parented to the stack, which owns them. Their addWidget order below gives
    // accounts index 0 and settings index 1.
    m_accounts = new AccountsPage(db, m_pages);
    m_settings = new SettingsPage(db, m_pages);
    m_pages->addWidget(m_accounts);
    m_pages->addWidget(m_settings);
    m_pages->setCurrentWidget(m_settings);
    connect(accountsButton, &QPushButton::clicked, this,
            [this] { m_pages->setCurrentWidget(m_accounts); });
    connect(settingsButton, &QPushButton::clicked, this,
            [this] { m_pages->setCurrentWidget(m_settings); });

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(accountsButton);
    buttons->addWidget(settingsButton);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(buttons);
    // Stretch factor 1 gives the pages all the width that the button column does not need. The
    // addStretch above keeps the buttons at the top.
    layout->addWidget(m_pages, 1);
}

} // namespace corvanta
