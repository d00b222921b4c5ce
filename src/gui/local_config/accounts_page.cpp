#include "gui/local_config/accounts_page.h"

#include "core/desk/account_rules.h"
#include "core/desk/login_session.h"
#include "core/store/accounts.h"
#include "gui/widgets/hint_line_edit.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/store_guard.h"
#include "gui/widgets/tab_widgets.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvanta {

namespace {

HintLineEdit* makeHintBox(QWidget* parent, const QString& objectName, const QString& hint) {
    auto* box = new HintLineEdit(hint, parent);
    box->setObjectName(objectName);
    box->setMaximumWidth(220);
    return box;
}

QPushButton* makeLink(QWidget* parent, const QString& objectName, const QString& text) {
    QPushButton* link = makeButton(parent, objectName, text);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral("color: #0645ad; text-decoration: underline;"));
    return link;
}

} // namespace

AccountsPage::AccountsPage(TDM4& db, QWidget* parent) : QWidget(parent), m_db(db) {
    setObjectName(QStringLiteral("accountsPage"));

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("accountPages"));
    m_pages->addWidget(makeChangePasswordPage());
    m_pages->addWidget(makeCreateAccountPage());
    m_pages->addWidget(makeOtherAccountsPage());

    m_accountList = findChild<QTreeWidget*>(QStringLiteral("zhlist"));
    m_accountList->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto* links = new QVBoxLayout;
    links->addWidget(
        makeLink(this, QStringLiteral("changePasswordLink"), QStringLiteral("更改帐户密码")));
    links->addWidget(
        makeLink(this, QStringLiteral("manageAccountsLink"), QStringLiteral("管理其他帐户")));
    links->addWidget(
        makeLink(this, QStringLiteral("createAccountLink"), QStringLiteral("创建一个新帐户")));
    links->addStretch();

    connectCommand("changePasswordLink", [this] { m_pages->setCurrentIndex(ChangePasswordPage); });
    connectCommand("manageAccountsLink", [this] { manageOtherAccounts(); });
    connectCommand("createAccountLink", [this] { startNewAccount(); });
    connectCommand("changePasswordButton", [this] { changePassword(); });
    connectCommand("createAccountButton", [this] { createAccount(); });
    connectCommand("deleteAccountButton", [this] { deleteSelectedAccount(); });

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(links);
    layout->addWidget(m_pages, 1);
}

void AccountsPage::showLoginName(const QString& userName) {
    findChild<QLabel*>(QStringLiteral("dlyhname"))->setText(userName);
}

QWidget* AccountsPage::makeChangePasswordPage() {
    QGroupBox* page =
        makePanel(nullptr, QStringLiteral("changePasswordPage"), QStringLiteral("更改密码"));
    auto* name = new QLabel(page);
    name->setObjectName(QStringLiteral("dlyhname"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(name);
    layout->addWidget(
        makeHintBox(page, QStringLiteral("currentPassword"), QStringLiteral("当前密码")));
    layout->addWidget(makeHintBox(page, QStringLiteral("newPassword"), QStringLiteral("新密码")));
    layout->addWidget(
        makeHintBox(page, QStringLiteral("confirmPassword"), QStringLiteral("确认新密码")));
    layout->addWidget(
        makeButton(page, QStringLiteral("changePasswordButton"), QStringLiteral("更改密码")), 0,
        Qt::AlignLeft);
    layout->addStretch();
    return page;
}

QWidget* AccountsPage::makeCreateAccountPage() {
    QGroupBox* page =
        makePanel(nullptr, QStringLiteral("createAccountPage"), QStringLiteral("创建新帐户"));
    auto* operatorRight = new QRadioButton(QStringLiteral("操作员"), page);
    operatorRight->setObjectName(QStringLiteral("operatorRight"));
    operatorRight->setChecked(true);
    auto* administratorRight = new QRadioButton(QStringLiteral("管理员"), page);
    administratorRight->setObjectName(QStringLiteral("administratorRight"));
    auto* rights = new QButtonGroup(page);
    rights->addButton(operatorRight);
    rights->addButton(administratorRight);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("命名帐户并选择帐户权限"), page));
    layout->addWidget(
        makeHintBox(page, QStringLiteral("newAccountName"), QStringLiteral("新帐户名")));
    layout->addWidget(
        makeHintBox(page, QStringLiteral("newAccountPassword"), QStringLiteral("密码")));
    layout->addWidget(operatorRight, 0, Qt::AlignLeft);
    layout->addWidget(new QLabel(QStringLiteral("操作员帐户可以操作大多少软件功能。"), page));
    layout->addWidget(administratorRight, 0, Qt::AlignLeft);
    layout->addWidget(new QLabel(
        QStringLiteral("管理员帐户可以操作软件全部功能，并对操作员信息进行修改。"), page));
    layout->addWidget(
        makeButton(page, QStringLiteral("createAccountButton"), QStringLiteral("创建帐户")), 0,
        Qt::AlignLeft);
    layout->addStretch();
    return page;
}

QWidget* AccountsPage::makeOtherAccountsPage() {
    QGroupBox* page =
        makePanel(nullptr, QStringLiteral("otherAccountsPage"), QStringLiteral("修改其他帐户"));
    auto* accounts = makeReportList(page, QStringLiteral("zhlist"), {"用户名", "权限"});
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(accounts, 1);
    layout->addWidget(
        makeButton(page, QStringLiteral("deleteAccountButton"), QStringLiteral("删除帐户")), 0,
        Qt::AlignLeft);
    return page;
}

bool AccountsPage::passesRightsCheck() {
    if (isAdministrator(Accounts(m_db), LoginUserName))
        return true;
    MessageBox::notice(this, QStringLiteral("没有权限!"));
    return false;
}

void AccountsPage::manageOtherAccounts() {
    m_accountList->clear();
    if (!passesRightsCheck())
        return;
    m_pages->setCurrentIndex(OtherAccountsPage);
    for (const AccountEntry& entry : Accounts(m_db).all())
        addAccountEntry(entry.userName, entry.right);
}

void AccountsPage::startNewAccount() {
    if (!passesRightsCheck())
        return;
    box("newAccountName")->resetToHint();
    box("newAccountPassword")->resetToHint();
    m_pages->setCurrentIndex(CreateAccountPage);
}

void AccountsPage::createAccount() {
    HintLineEdit* name = box("newAccountName");
    HintLineEdit* password = box("newAccountPassword");
    const bool administrator =
        findChild<QRadioButton*>(QStringLiteral("administratorRight"))->isChecked();
    const QString right = administrator ? QStringLiteral("1") : QStringLiteral("0");
    Accounts accounts(m_db);
    switch (corvanta::createAccount(accounts, name->text(), password->text(), right, name->hint(),
                                    password->hint())) {
    case CreateOutcome::NoName:
        return;
    case CreateOutcome::Duplicate:
        MessageBox::warning(this, QStringLiteral("输入的用户名已存在，请更改!"));
        return;
    case CreateOutcome::NoPassword:
        MessageBox::notice(this, QStringLiteral("请输入新帐户的密码!"));
        return;
    case CreateOutcome::Created:
        addAccountEntry(name->text(), right);
        MessageBox::notice(this, QStringLiteral("新用户创建成功!"));
        return;
    }
}

void AccountsPage::deleteSelectedAccount() {
    // One account per click, the first selected, even when several are.
    QTreeWidgetItem* selected = nullptr;
    for (int row = 0; row < m_accountList->topLevelItemCount() && !selected; ++row)
        if (m_accountList->topLevelItem(row)->isSelected())
            selected = m_accountList->topLevelItem(row);
    if (!selected)
        return;
    Accounts accounts(m_db);
    switch (deleteAccount(accounts, LoginUserName, selected->text(0))) {
    case DeleteOutcome::Self:
        MessageBox::notice(this, QStringLiteral("不能删除当前登录用户!"));
        return;
    case DeleteOutcome::Missing:
        return;
    case DeleteOutcome::Deleted:
        delete selected;
        return;
    }
}

void AccountsPage::changePassword() {
    Accounts accounts(m_db);
    switch (changeOwnPassword(accounts, LoginUserName, box("currentPassword")->text(),
                              box("newPassword")->text(), box("confirmPassword")->text())) {
    case PasswordOutcome::WrongPassword:
        MessageBox::notice(this, QStringLiteral("密码错误!"));
        return;
    case PasswordOutcome::Mismatch:
        MessageBox::notice(this, QStringLiteral("确认密码与新密码不一致!"));
        return;
    case PasswordOutcome::EmptyPassword:
        MessageBox::notice(this, QStringLiteral("新密码不能为空!"));
        return;
    case PasswordOutcome::Changed:
        MessageBox::notice(this, QStringLiteral("修改成功!"));
        return;
    }
}

void AccountsPage::addAccountEntry(const QString& userName, const QString& right) {
    m_accountList->addTopLevelItem(new QTreeWidgetItem({userName, rightInWords(right)}));
}

void AccountsPage::connectCommand(const char* button, std::function<void()> command) {
    connect(findChild<QPushButton*>(QString::fromLatin1(button)), &QPushButton::clicked, this,
            [this, command] { guardStore(this, command); });
}

HintLineEdit* AccountsPage::box(const char* objectName) const {
    return findChild<HintLineEdit*>(QString::fromLatin1(objectName));
}

} // namespace corvanta
