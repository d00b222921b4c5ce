/*
 * Builds the modal prompt for a database server's password. It shows a prompt that names the
 * database, a red line that appears only when the server refused the last password, a masked
 * field, and 确定/取消 buttons. The caller runs exec() and, on Accepted, reads the field back through
 * password().
 */
#include "gui/startup/server_password_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

ServerPasswordDialog::ServerPasswordDialog(const QString& database, PasswordTrouble trouble,
                                           QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("ServerPasswordDialog"));
    setWindowTitle(QStringLiteral("数据库服务器密码"));
    auto* prompt = new QLabel(QStringLiteral("数据库 %1 要求密码，请输入：").arg(database), this);
    prompt->setObjectName(QStringLiteral("serverPasswordPrompt"));
    prompt->setWordWrap(true);
    auto* wrong = new QLabel(QStringLiteral("密码不对，请重新输入。"), this);
    wrong->setObjectName(QStringLiteral("serverPasswordWrong"));
    wrong->setStyleSheet(QStringLiteral("color: #c00000;"));
    // The red line shows only for Refused; a first prompt for a missing password leaves it hidden,
    // so the operator is not told a password was wrong before typing one.
    wrong->setVisible(trouble == PasswordTrouble::Refused);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("serverPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    setMinimumWidth(420);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("serverPasswordOk"));
    ok->setDefault(true);
    // The button starts disabled because the field starts empty; the textChanged connection below
    // turns it on at the first character typed.
    ok->setEnabled(false);
    QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("serverPasswordCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // An empty password would only be turned away again.
    connect(m_password, &QLineEdit::textChanged, ok,
            [ok](const QString& text) { ok->setEnabled(!text.isEmpty()); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(wrong);
    layout->addWidget(m_password);
    layout->addWidget(buttons);
    // Focus goes to the field so typing can start at once, and Enter there triggers the default 确定
    // button once the field holds text.
    m_password->setFocus();
}

// The text is returned as typed, untrimmed, so spaces the operator entered reach the connection
// unchanged.
QString ServerPasswordDialog::password() const {
    return m_password->text();
}

} // namespace corvanta
