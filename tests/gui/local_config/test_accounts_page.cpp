/*
 * Drives the account management page of a fully built main window through named widgets, checking
 * message boxes, the page stack, the account tree and the "login" table together. Each test gets a
 * new MainWindowFixture from init. That fixture has three seeded accounts, two with right "1" and
 * one with right "0", and shows the local config tab with the account management button already
 * clicked. cleanup destroys it. Message boxes are collected rather than shown, and each test
 * drains them with MessageBox::takeShown before checking them.
 */
#include "core/store/tables/accounts.h"
#include "support/main_window_fixture.h"
#include "support/second_desk.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>

using namespace corvanta;

// The page "帐户管理" of the real main window, driven through its links,
// boxes and buttons.
class TestAccountsPage : public QObject {
    Q_OBJECT

private slots:
    // Right "1" is what the tree shows as 管理员 and what lets a user open the administrator links.
    // Right "0" shows as 操作员 and is refused. changePassword expects admin to be the login user
    // without setting LoginUserName.
    void init() {
        m_fixture = std::make_unique<MainWindowFixture>();
        Accounts accounts(m_fixture->db());
        accounts.create("admin", "secret", "1");
        accounts.create("boss", "boss-pw", "1");
        accounts.create("张三", "op-pw", "0");
        m_fixture->show().tabs()->setCurrentIndex(MainWindow::LocalConfigTabIndex);
        m_fixture->click("accountManagementButton");
    }
    void cleanup() { m_fixture.reset(); }

    // Each row gives the login user, the link clicked, whether it is allowed and the stack index
    // expected afterwards. A refusal leaves page 0, the create link opens page 1 and the manage
    // link opens page 2.
    void administratorLinksNeedTheRights_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<int>("pageAfter");
        QTest::newRow("operator, manage") << "张三"
                                          << "manageAccountsLink" << false << 0;
        QTest::newRow("operator, create") << "张三"
                                          << "createAccountLink" << false << 0;
        QTest::newRow("administrator, manage") << "admin"
                                               << "manageAccountsLink" << true << 2;
        QTest::newRow("administrator, create") << "admin"
                                               << "createAccountLink" << true << 1;
    }
    void administratorLinksNeedTheRights() {
        QFETCH(QString, user);
        QFETCH(QString, link);
        QFETCH(bool, allowed);
        QFETCH(int, pageAfter);
        // Set after the window is built, so the check must read LoginUserName when the link is
        // clicked.
        LoginUserName = user;
        m_fixture->click(link);
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        if (allowed) {
            QVERIFY(shown.isEmpty());
        } else {
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown.first().caption, QStringLiteral("提示"));
            QCOMPARE(shown.first().text, QStringLiteral("没有权限!"));
        }
        QCOMPARE(pages()->currentIndex(), pageAfter);
    }

    // Admin's right is lowered straight in the table after the window is up. A refusal therefore
    // proves the right is looked up at click time rather than kept from login. The tree also stays
    // empty, so nothing is listed on refusal.
    void rightsAreReadAfreshAtEachCheck() {
        m_fixture->db().update("login", "用户名", "admin", {{"用户权限", "0"}});
        m_fixture->click("manageAccountsLink");
        QCOMPARE(MessageBox::takeShown().value(0).text, QStringLiteral("没有权限!"));
        QCOMPARE(accountList()->topLevelItemCount(), 0);
    }

    void manageListsEveryAccountWithItsRights() {
        m_fixture->click("manageAccountsLink");
        QCOMPARE(listed(), QStringList({"admin/管理员", "boss/管理员", "张三/操作员"}));
    }

    // A row with an empty message expects no box at all. A name left at its hint "新帐户名" or left
    // empty is ignored silently. A duplicate warns under "警告", and a password left at "密码" or
    // empty is asked for again under "提示". Only the first two rows create an account.
    void createAccount_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("created");
        QTest::newRow("operator") << "李四"
                                  << "pw" << false << "提示"
                                  << "新用户创建成功!" << true;
        QTest::newRow("administrator") << "root"
                                       << "pw" << true << "提示"
                                       << "新用户创建成功!" << true;
        QTest::newRow("name left at its hint") << "新帐户名"
                                               << "pw" << false << ""
                                               << "" << false;
        QTest::newRow("empty name") << ""
                                    << "pw" << false << ""
                                    << "" << false;
        QTest::newRow("duplicate name") << "boss"
                                        << "pw" << false << "警告"
                                        << "输入的用户名已存在，请更改!" << false;
        QTest::newRow("password left at its hint") << "李四"
                                                   << "密码" << false << "提示"
                                                   << "请输入新帐户的密码!" << false;
        QTest::newRow("empty password") << "李四"
                                        << "" << false << "提示"
                                        << "请输入新帐户的密码!" << false;
    }
    void createAccount() {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, administrator);
        QFETCH(QString, caption);
        QFETCH(QString, message);
        QFETCH(bool, created);
        // The manage link is clicked first so the tree holds the three seeded rows, which the
        // count of 3 below relies on.
        m_fixture->click("manageAccountsLink");
        m_fixture->click("createAccountLink");
        QCOMPARE(pages()->currentIndex(), 1);
        m_fixture->type("newAccountName", name);
        m_fixture->type("newAccountPassword", password);
        if (password.isEmpty()) // leaving the box would bring the hint back
            QVERIFY(m_fixture->child<QLineEdit>("newAccountPassword")->text().isEmpty());
        if (administrator)
            m_fixture->click("administratorRight");
        // Counted just before the click, so the check below sees exactly one insert or none.
        const int before = m_fixture->db().count("login");
        m_fixture->click("createAccountButton");

        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(shown.first().caption, caption);
            QCOMPARE(shown.first().text, message);
        }
        Accounts accounts(m_fixture->db());
        QCOMPARE(m_fixture->db().count("login"), before + (created ? 1 : 0));
        // A successful create refreshes the tree with one more row; any refusal leaves it at
        // three.
        QCOMPARE(accountList()->topLevelItemCount(), 3 + (created ? 1 : 0));
        if (created) {
            QCOMPARE(accounts.rightOf(name), administrator ? QStringLiteral("1") : "0");
            // The typed password must pass checkPassword, and the new account is listed last with
            // its right label.
            QCOMPARE(accounts.checkPassword(name, password), LoginAccepted);
            QCOMPARE(listed().last(), name + (administrator ? "/管理员" : "/操作员"));
        }
    }

    // Clicking the create link again after typing "x" must put both boxes back to their hints, so
    // each visit starts blank.
    void createLinkResetsTheBoxesToTheirHints() {
        m_fixture->click("createAccountLink");
        m_fixture->type("newAccountName", "x");
        m_fixture->click("createAccountLink");
        QCOMPARE(m_fixture->child<QLineEdit>("newAccountName")->text(), QStringLiteral("新帐户名"));
        QCOMPARE(m_fixture->child<QLineEdit>("newAccountPassword")->text(), QStringLiteral("密码"));
    }

    // Boxes on this page show their hint in the clear. A press clears only a box that still holds
    // its hint, and a Leave event on an empty box restores the hint. currentPassword is found
    // without clicking any link.
    void hintBoxesClearOnPressAndComeBackWhenLeftEmpty() {
        auto* box = m_fixture->child<QLineEdit>("currentPassword");
        QCOMPARE(box->text(), QStringLiteral("当前密码"));
        QCOMPARE(box->echoMode(), QLineEdit::Normal);
        QTest::mousePress(box, Qt::LeftButton);
        QVERIFY(box->text().isEmpty());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(box, &leave);
        QCOMPARE(box->text(), QStringLiteral("当前密码"));
        box->setText("typed");
        QTest::mousePress(box, Qt::LeftButton);
        QCOMPARE(box->text(), QStringLiteral("typed"));
    }

    // The row name is the box's hint. password says whether typed text must be masked.
    void typedPasswordsAreMasked_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("password");
        QTest::newRow("当前密码") << "changePasswordLink"
                                  << "currentPassword" << true;
        QTest::newRow("新密码") << "changePasswordLink"
                                << "newPassword" << true;
        QTest::newRow("确认新密码") << "changePasswordLink"
                                    << "confirmPassword" << true;
        QTest::newRow("密码") << "createAccountLink"
                              << "newAccountPassword" << true;
        QTest::newRow("新帐户名") << "createAccountLink"
                                  << "newAccountName" << false;
    }
    void typedPasswordsAreMasked() {
        QFETCH(QString, link);
        QFETCH(QString, box);
        QFETCH(bool, password);
        m_fixture->click(link);
        auto* field = m_fixture->child<QLineEdit>(box);
        const QString hint = field->text();
        QCOMPARE(field->displayText(), hint);
        // end(false) moves the cursor after the hint without selecting. The text must then be
        // exactly "pw1", so the hint does not survive focusing and typing.
        field->setFocus();
        field->end(false);
        QTest::keyClicks(field, QStringLiteral("pw1"));
        QCOMPARE(field->text(), QStringLiteral("pw1"));
        // displayText differs from text only when the echo mode hides it. This is true for the
        // three password boxes and "密码", and false for the name box.
        QCOMPARE(field->displayText() != QStringLiteral("pw1"), password);
        // Emptied and left, the box shows its hint in the clear again.
        field->clear();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(field, &leave);
        QCOMPARE(field->displayText(), hint);
    }

    void deleteAccounts() {
        m_fixture->click("manageAccountsLink");
        m_fixture->click("deleteAccountButton"); // nothing selected: nothing happens
        QVERIFY(MessageBox::takeShown().isEmpty());

        // admin is the login user, so deleting it is refused with a box and its row stays in the
        // table.
        select("admin");
        m_fixture->click("deleteAccountButton");
        QCOMPARE(MessageBox::takeShown().value(0).text, QStringLiteral("不能删除当前登录用户!"));
        QVERIFY(Accounts(m_fixture->db()).exists("admin"));

        select("boss");
        accountList()->topLevelItem(2)->setSelected(true); // 张三 too: one per click
        m_fixture->click("deleteAccountButton");
        QVERIFY(MessageBox::takeShown().isEmpty());
        // With boss and 张三 both selected, only boss goes, and the tree then lists the two
        // remaining accounts.
        QVERIFY(!Accounts(m_fixture->db()).exists("boss"));
        QVERIFY(Accounts(m_fixture->db()).exists("张三"));
        QCOMPARE(listed(), QStringList({"admin/管理员", "张三/操作员"}));
    }

    void anAccountDeletedByAnotherDeskIsToldAndLeavesTheList() {
        m_fixture->click("manageAccountsLink");
        // The row leaves the table while the tree still lists it, so the delete finds it gone. The
        // page reports that and drops the row from the tree anyway.
        Accounts(m_fixture->db()).remove("boss"); // by another desk
        select("boss");
        m_fixture->click("deleteAccountButton");
        QCOMPARE(MessageBox::takeShown().value(0).text, QStringLiteral("该记录已被其他工作站删除"));
        QCOMPARE(listed(), QStringList({"admin/管理员", "张三/操作员"}));
    }

    // "current left at its hint" types the hint text itself, which counts as a wrong password. The
    // confirmation is compared case-sensitively ("new" against "neW"). An empty new password is
    // refused even when it matches its confirmation.
    void changePassword_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong current") << "nope"
                                       << "new"
                                       << "new"
                                       << "密码错误!";
        QTest::newRow("current left at its hint") << "当前密码"
                                                  << "new"
                                                  << "new"
                                                  << "密码错误!";
        QTest::newRow("mismatch") << "secret"
                                  << "new"
                                  << "neW"
                                  << "确认密码与新密码不一致!";
        QTest::newRow("empty new password") << "secret"
                                            << ""
                                            << ""
                                            << "新密码不能为空!";
        QTest::newRow("changed") << "secret"
                                 << "new"
                                 << "new"
                                 << "修改成功!";
    }
    void changePassword() {
        QFETCH(QString, current);
        QFETCH(QString, newPassword);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        QCOMPARE(m_fixture->child<QLabel>("dlyhname")->text(), QStringLiteral("admin"));
        m_fixture->click("changePasswordLink");
        m_fixture->type("currentPassword", current);
        m_fixture->type("newPassword", newPassword);
        m_fixture->type("confirmPassword", confirmation);
        m_fixture->click("changePasswordButton");
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().caption, QStringLiteral("提示"));
        QCOMPARE(shown.first().text, message);
        // Afterwards exactly one of the two passwords is accepted: the new one only on success,
        // the seeded "secret" otherwise.
        const bool changed = message == u"修改成功!";
        Accounts accounts(m_fixture->db());
        QCOMPARE(accounts.checkPassword("admin", "new") == LoginAccepted, changed);
        QCOMPARE(accounts.checkPassword("admin", "secret") == LoginAccepted, !changed);
    }

    // No link is clicked. An account with right "0" may still change its own password, with the
    // name taken from LoginUserName at the click.
    void anOperatorChangesHisOwnPassword() {
        LoginUserName = QStringLiteral("张三");
        m_fixture->type("currentPassword", "op-pw");
        m_fixture->type("newPassword", "新密");
        m_fixture->type("confirmPassword", "新密");
        m_fixture->click("changePasswordButton");
        QCOMPARE(MessageBox::takeShown().value(0).text, QStringLiteral("修改成功!"));
        QCOMPARE(Accounts(m_fixture->db()).checkPassword("张三", "新密"), LoginAccepted);
    }

    // 李四 is not seeded, yet the duplicate-name warning is expected after secondDeskSavesFirst. At
    // most one 李四 row may be in login, and the tree keeps its three seeded rows.
    void nameCreatedByASecondDeskDuringTheSaveIsRefused() {
        m_fixture->click("manageAccountsLink");
        m_fixture->click("createAccountLink");
        m_fixture->type("newAccountName", QStringLiteral("李四"));
        m_fixture->type("newAccountPassword", QStringLiteral("pw"));
        secondDeskSavesFirst(m_fixture->db(), QStringLiteral("login"), QStringLiteral("用户名"));
        m_fixture->click("createAccountButton");
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().caption, QStringLiteral("警告"));
        QCOMPARE(shown.first().text, QStringLiteral("输入的用户名已存在，请更改!"));
        QVERIFY(m_fixture->db().count("login", "用户名", "李四") <= 1);
        QCOMPARE(accountList()->topLevelItemCount(), 3);
    }

private:
    // Index 1 is the create form and 2 the account list, as administratorLinksNeedTheRights
    // checks.
    QStackedWidget* pages() const { return m_fixture->child<QStackedWidget>("accountPages"); }
    QTreeWidget* accountList() const { return m_fixture->child<QTreeWidget>("zhlist"); }
    // Joins column 0 (name) and column 1 (right label) of each top-level row with '/', in row
    // order, so a whole list compares in one QCOMPARE.
    QStringList listed() const {
        QStringList entries;
        for (int row = 0; row < accountList()->topLevelItemCount(); ++row)
            entries << accountList()->topLevelItem(row)->text(0) + u'/' +
                           accountList()->topLevelItem(row)->text(1);
        return entries;
    }
    // Clears any selection, then selects every row whose name matches. An unknown name leaves
    // nothing selected.
    void select(const QString& name) const {
        accountList()->clearSelection();
        for (int row = 0; row < accountList()->topLevelItemCount(); ++row)
            if (accountList()->topLevelItem(row)->text(0) == name)
                accountList()->topLevelItem(row)->setSelected(true);
    }

    // Rebuilt in init and destroyed in cleanup, so no window, selection or box carries over
    // between tests.
    std::unique_ptr<MainWindowFixture> m_fixture;
};

QTEST_MAIN(TestAccountsPage)
#include "test_accounts_page.moc"
