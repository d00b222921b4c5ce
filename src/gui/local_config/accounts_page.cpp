/*
 * Builds the account page as three links beside a stacked widget of three sub-pages: changing
 * one's own password, creating an account, and listing the other accounts for deletion and
 * unlocking. Each button and link runs its command through connectCommand, which wraps it in
 * guardStore. Creating and listing check administrator rights afresh on every use. The list keeps
 * each account's right code as read, which deleteSelectedAccount hands to deleteAccount so that a
 * right changed meanwhile is noticed before deletion. followOtherDesks refills the list when
 * another desk touches the account table while the list is shown.
 */
#include "gui/local_config/accounts_page.h"

#include "core/desk/account_rules.h"
#include "core/desk/account_texts.h"
#include "core/desk/login_session.h"
#include "core/store/tables/accounts.h"
#include "core/store/tables/change_log_table.h"
#include "core/store/tables/login_guard.h"
#include "gui/widgets/hint_line_edit.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/other_desk_boxes.h"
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

// A hinted line edit capped at 220 pixels wide, shared by the name and password boxes.
HintLineEdit* makeHintBox(QWidget* parent, const QString& objectName, const QString& hint) {
    auto* box = new HintLineEdit(hint, parent);
    box->setObjectName(objectName);
    box->setMaximumWidth(220);
    return box;
}

// The same box with its typing masked, used for every password field.
HintLineEdit* makePasswordBox(QWidget* parent, const QString& objectName, const QString& hint) {
    HintLineEdit* box = makeHintBox(parent, objectName, hint);
    box->maskTyping();
    return box;
}

// A sub-page as tall as what it holds, at the top of the room it is given.
QWidget* keptToTop(QGroupBox* page) {
    auto* room = new QWidget;
    auto* layout = new QVBoxLayout(room);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    layout->addStretch();
    return room;
}

// A flat button drawn as an underlined link with a pointing-hand cursor.
QPushButton* makeLink(QWidget* parent, const QString& objectName, const QString& text) {
    QPushButton* link = makeButton(parent, objectName, text);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral("color: #0645ad; text-decoration: underline;"));
    return link;
}

} // namespace

AccountsPage::AccountsPage(CardStore& db, QWidget* parent) : QWidget(parent), m_db(db) {
    setObjectName(QStringLiteral("accountsPage"));

    QPushButton* changePasswordLink =
        makeLink(this, QStringLiteral("changePasswordLink"), QStringLiteral("更改帐户密码"));
    QPushButton* manageAccountsLink =
        makeLink(this, QStringLiteral("manageAccountsLink"), QStringLiteral("管理其他帐户"));
    QPushButton* createAccountLink =
        makeLink(this, QStringLiteral("createAccountLink"), QStringLiteral("创建一个新帐户"));

    // Made after the links on their left, so Tab takes the links first.
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("accountPages"));
    // The order of these three calls gives the stack indices 0, 1 and 2, which must match the
    // SubPage enum's ChangePasswordPage, CreateAccountPage and OtherAccountsPage.
    m_pages->addWidget(makeChangePasswordPage());
    m_pages->addWidget(makeCreateAccountPage());
    m_pages->addWidget(makeOtherAccountsPage());
    auto* links = new QVBoxLayout;
    links->addWidget(changePasswordLink);
    links->addWidget(manageAccountsLink);
    links->addWidget(createAccountLink);
    links->addStretch();

    // Changing one's own password needs no rights check; the other two links check before showing
    // their pages.
    connectCommand(changePasswordLink, [this] { m_pages->setCurrentIndex(ChangePasswordPage); });
    connectCommand(manageAccountsLink, [this] { manageOtherAccounts(); });
    connectCommand(createAccountLink, [this] { startNewAccount(); });

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(links);
    // Stretch factor 1 gives the pages all spare width, leaving the links at their natural size.
    layout->addWidget(m_pages, 1);
}

void AccountsPage::showLoginName(const QString& userName) {
    m_loginName->setText(userName);
}

QWidget* AccountsPage::makeChangePasswordPage() {
    QGroupBox* page =
        makePanel(nullptr, QStringLiteral("changePasswordPage"), QStringLiteral("更改密码"));
    // Filled by showLoginName; changePassword works from LoginUserName, not from this label.
    m_loginName = new QLabel(page);
    m_loginName->setObjectName(QStringLiteral("dlyhname"));
    m_currentPassword =
        makePasswordBox(page, QStringLiteral("currentPassword"), QStringLiteral("当前密码"));
    m_newPassword = makePasswordBox(page, QStringLiteral("newPassword"), QStringLiteral("新密码"));
    m_confirmPassword =
        makePasswordBox(page, QStringLiteral("confirmPassword"), QStringLiteral("确认新密码"));
    QPushButton* change =
        makeButton(page, QStringLiteral("changePasswordButton"), QStringLiteral("更改密码"));
    connectCommand(change, [this] { changePassword(); });
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_loginName);
    layout->addWidget(m_currentPassword);
    layout->addWidget(m_newPassword);
    layout->addWidget(m_confirmPassword);
    layout->addWidget(change, 0, Qt::AlignLeft);
    return keptToTop(page);
}

QWidget* AccountsPage::makeCreateAccountPage() {
    QGroupBox* page =
        makePanel(nullptr, QStringLiteral("createAccountPage"), QStringLiteral("创建新帐户"));
    auto* operatorRight = new QRadioButton(account_text::kOperatorRight, page);
    operatorRight->setObjectName(QStringLiteral("operatorRight"));
    // The button group is exclusive, so exactly one right is checked, the operator right by
    // default; createAccount only asks whether the administrator button is checked.
    operatorRight->setChecked(true);
    m_administratorRight = new QRadioButton(account_text::kAdministratorRight, page);
    m_administratorRight->setObjectName(QStringLiteral("administratorRight"));
    auto* rights = new QButtonGroup(page);
    rights->addButton(operatorRight);
    rights->addButton(m_administratorRight);
    m_newAccountName =
        makeHintBox(page, QStringLiteral("newAccountName"), QStringLiteral("新帐户名"));
    m_newAccountPassword =
        makePasswordBox(page, QStringLiteral("newAccountPassword"), QStringLiteral("密码"));
    QPushButton* create =
        makeButton(page, QStringLiteral("createAccountButton"), QStringLiteral("创建帐户"));
    connectCommand(create, [this] { createAccount(); });

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("命名帐户并选择帐户权限"), page));
    layout->addWidget(m_newAccountName);
    layout->addWidget(m_newAccountPassword);
    layout->addWidget(operatorRight, 0, Qt::AlignLeft);
    layout->addWidget(new QLabel(QStringLiteral("操作员帐户可以操作大多少软件功能。"), page));
    layout->addWidget(m_administratorRight, 0, Qt::AlignLeft);
    layout->addWidget(new QLabel(
        QStringLiteral("管理员帐户可以操作软件全部功能，并对操作员信息进行修改。"), page));
    layout->addWidget(create, 0, Qt::AlignLeft);
    return keptToTop(page);
}

QWidget* AccountsPage::makeOtherAccountsPage() {
    QGroupBox* page =
        makePanel(nullptr, QStringLiteral("otherAccountsPage"), QStringLiteral("修改其他帐户"));
    m_accountList = makeReportList(page, QStringLiteral("zhlist"), {"用户名", "权限"});
    // Several rows may be selected; fillAccountList keeps them all, but delete and unlock act on
    // the first only.
    m_accountList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QPushButton* remove =
        makeButton(page, QStringLiteral("deleteAccountButton"), QStringLiteral("删除帐户"));
    connectCommand(remove, [this] { deleteSelectedAccount(); });
    QPushButton* unlock =
        makeButton(page, QStringLiteral("unlockAccountButton"), QStringLiteral("解除锁定"));
    connectCommand(unlock, [this] { unlockSelectedAccount(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(remove);
    buttons->addWidget(unlock);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_accountList, 1);
    layout->addLayout(buttons);
    // Unlike the other two sub-pages, this one is not kept to the top, so the list grows with the
    // room.
    return page;
}

bool AccountsPage::passesRightsCheck() {
    // The rights are read from the store on each call, not cached.
    if (isAdministrator(Accounts(m_db), LoginUserName))
        return true;
    MessageBox::notice(this, QStringLiteral("没有权限!"));
    return false;
}

void AccountsPage::manageOtherAccounts() {
    // Cleared before the check, so a refused operator is left with no names from an earlier fill.
    m_accountList->clear();
    if (!passesRightsCheck())
        return;
    m_pages->setCurrentIndex(OtherAccountsPage);
    fillAccountList();
}

void AccountsPage::followOtherDesks(const StoreChanges& changes) {
    // The list is refilled only while it is the shown page and the changes touch the account
    // table; otherwise it is refilled the next time its link is used.
    if (m_pages->currentIndex() != OtherAccountsPage ||
        !changes.touches(audited_column::kAccountTable))
        return;
    try {
        fillAccountList();
    } catch (const StoreError&) {
        // The next command tells the database's trouble, once.
    }
}

void AccountsPage::fillAccountList() {
    // The selection is remembered by user name: with a and c selected and c deleted by another
    // desk, only a is selected after the refill.
    QStringList selected;
    for (const QTreeWidgetItem* item : m_accountList->selectedItems())
        selected << item->text(0);
    m_accountList->clear();
    for (const AccountEntry& entry : Accounts(m_db).all()) {
        addAccountEntry(entry.userName, entry.right);
        if (selected.contains(entry.userName))
            m_accountList->topLevelItem(m_accountList->topLevelItemCount() - 1)->setSelected(true);
    }
}

void AccountsPage::startNewAccount() {
    if (!passesRightsCheck())
        return;
    m_newAccountName->resetToHint();
    m_newAccountPassword->resetToHint();
    m_pages->setCurrentIndex(CreateAccountPage);
}

void AccountsPage::createAccount() {
    HintLineEdit* name = m_newAccountName;
    HintLineEdit* password = m_newAccountPassword;
    const QString right =
        m_administratorRight->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    Accounts accounts(m_db);
    switch (corvanta::createAccount(accounts, name->text(), password->text(), right, name->hint(),
                                    password->hint())) {
    case CreateOutcome::NoName:
        // A missing name gets no message here.
        return;
    case CreateOutcome::Duplicate:
        MessageBox::warning(this, QStringLiteral("输入的用户名已存在，请更改!"));
        return;
    case CreateOutcome::NoPassword:
        MessageBox::notice(this, QStringLiteral("请输入新帐户的密码!"));
        return;
    case CreateOutcome::Created:
        // The list gains the new entry directly, without a reload.
        addAccountEntry(name->text(), right);
        MessageBox::notice(this, QStringLiteral("新用户创建成功!"));
        return;
    }
}

// One account per click, the first selected, even when several are.
QTreeWidgetItem* AccountsPage::firstSelectedAccount() const {
    for (int row = 0; row < m_accountList->topLevelItemCount(); ++row)
        if (m_accountList->topLevelItem(row)->isSelected())
            return m_accountList->topLevelItem(row);
    return nullptr;
}

void AccountsPage::deleteSelectedAccount() {
    QTreeWidgetItem* selected = firstSelectedAccount();
    if (!selected)
        return;
    const QString userName = selected->text(0);
    Accounts accounts(m_db);
    OtherDeskEdits changes;
    // The first call passes the right as the list showed it. Changed means the stored right
    // differs, and changes holds what another desk edited.
    DeleteOutcome outcome = deleteAccount(accounts, LoginUserName, userName,
                                          selected->data(1, Qt::UserRole).toString(), &changes);
    if (outcome == DeleteOutcome::Changed) {
        if (!confirmDespiteOtherDesks(this, changes, QStringLiteral("确认要删除该帐户吗?"),
                                      [](const QString&) { return QStringLiteral("权限"); }))
            return;
        // After confirmation, the delete is repeated with no listed right to compare against.
        // Declining returns with the account and its row kept.
        outcome = deleteAccount(accounts, LoginUserName, userName);
    }
    switch (outcome) {
    case DeleteOutcome::Self:
        MessageBox::notice(this, QStringLiteral("不能删除当前登录用户!"));
        return;
    case DeleteOutcome::Missing:
        // Another desk deleted it since the list showed it.
        MessageBox::warning(this, QStringLiteral("该记录已被其他工作站删除"));
        // Deleting a QTreeWidgetItem also removes it from its tree, so the list drops the row.
        delete selected;
        return;
    case DeleteOutcome::Changed:
    case DeleteOutcome::Deleted:
        delete selected;
        return;
    }
}

// The rights are asked afresh: they may have been taken away since the list
// was filled.
void AccountsPage::unlockSelectedAccount() {
    QTreeWidgetItem* selected = firstSelectedAccount();
    if (!selected || !passesRightsCheck())
        return;
    const QString userName = selected->text(0);
    // When unlock returns false, the name was not locked, and the notice says so.
    MessageBox::notice(this, LoginGuard(m_db).unlock(userName)
                                 ? QStringLiteral("帐户 %1 已解除锁定。").arg(userName)
                                 : QStringLiteral("帐户 %1 没有被锁定。").arg(userName));
}

void AccountsPage::changePassword() {
    Accounts accounts(m_db);
    // Checked by changeOwnPassword against the logged-in name; the three boxes keep their text
    // whatever the outcome.
    switch (changeOwnPassword(accounts, LoginUserName, m_currentPassword->text(),
                              m_newPassword->text(), m_confirmPassword->text())) {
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
    // Column 1 shows the right in words, while the code itself sits in that column's UserRole
    // data.
    auto* entry = new QTreeWidgetItem({userName, rightInWords(right)});
    // The rights as read, which a delete compares with the stored ones.
    entry->setData(1, Qt::UserRole, right);
    m_accountList->addTopLevelItem(entry);
}

void AccountsPage::connectCommand(QPushButton* button, std::function<void()> command) {
    // Every command this page connects runs inside guardStore; followOtherDesks is not such a
    // command and catches StoreError itself.
    connect(button, &QPushButton::clicked, this, [this, command] { guardStore(this, command); });
}

} // namespace corvanta
