/*
 * Builds the account management page: three sub-pages in a stack, with a column of link buttons
 * beside it. Each sub-page is made without a parent and taken over by the stack, which places it
 * by index: change password 0, create account 1, other accounts 2. Controls are then found by
 * objectName, as showLoginName does.
 */
#include "shell/accounts_page.h"

#include "shell/hint_line_edit.h"
#include "shell/tabs/tab_widgets.h"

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
    // The boxes stay at most 220 pixels wide, even on a wide page.
    box->setMaximumWidth(220);
    return box;
}

QPushButton* makeLink(QWidget* parent, const QString& objectName, const QString& text) {
    QPushButton* link = makeButton(parent, objectName, text);
    // Flat, with a pointing cursor and blue underlined text, the button looks like a hyperlink.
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
    // addWidget reparents each page into the stack, so their controls become descendants of this
    // widget.
    m_pages->addWidget(makeChangePasswordPage());
    m_pages->addWidget(makeCreateAccountPage());
    m_pages->addWidget(makeOtherAccountsPage());

    auto* links = new QVBoxLayout;
    links->addWidget(
        makeLink(this, QStringLiteral("changePasswordLink"), QStringLiteral("更改帐户密码")));
    links->addWidget(
        makeLink(this, QStringLiteral("manageAccountsLink"), QStringLiteral("管理其他帐户")));
    links->addWidget(
        makeLink(this, QStringLiteral("createAccountLink"), QStringLiteral("创建一个新帐户")));
    links->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(links);
    // The stack takes all spare width; the links keep their natural width, held at the top by
    // their stretch.
    layout->addWidget(m_pages, 1);
}

void AccountsPage::showLoginName(const QString& userName) {
    // The label lives on the change-password page; findChild reaches it because the constructor
    // put that page in the stack.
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
    // The group makes the two rights exclusive: checking one clears the other.
    auto* rights = new QButtonGroup(page);
    rights->addButton(operatorRight);
    rights->addButton(administratorRight);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("命名帐户并选择帐户权限"), page));
    layout->addWidget(
        makeHintBox(page, QStringLiteral("newAccountName"), QStringLiteral("新帐户名")));
    layout->addWidget(
        makeHintBox(page, QStringLiteral("newAccountPassword"), QStringLiteral("密码")));
    layout->addWidget(operatorRight);
    layout->addWidget(new QLabel(QStringLiteral("操作员帐户可以操作大多少软件功能。"), page));
    layout->addWidget(administratorRight);
    layout->addWidget(new QLabel(
        QStringLiteral("管理员帐户可以操作软件全部功能，并对操作员信息进行修改。"), page));
    layout->addWidget(
        makeButton(page, QStringLiteral("createAccountButton"), QStringLiteral("创建帐户")), 0,
        Qt::AlignLeft);
    // The stretch keeps the controls packed at the top of the page.
    layout->addStretch();
    return page;
}

QWidget* AccountsPage::makeOtherAccountsPage() {
    QGroupBox* page =
        makePanel(nullptr, QStringLiteral("otherAccountsPage"), QStringLiteral("修改其他帐户"));
    auto* accounts = makeReportList(page, QStringLiteral("zhlist"), {"用户名", "权限"});
    auto* layout = new QVBoxLayout(page);
    // The account list takes the page's spare height; the delete button sits left-aligned under
    // it.
    layout->addWidget(accounts, 1);
    layout->addWidget(
        makeButton(page, QStringLiteral("deleteAccountButton"), QStringLiteral("删除帐户")), 0,
        Qt::AlignLeft);
    return page;
}

} // namespace corvanta
