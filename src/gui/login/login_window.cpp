#include "gui/login/login_window.h"

#include "core/desk/login_session.h"
#include "core/store/tables/accounts.h"
#include "core/store/tables/login_guard.h"
#include "gui/widgets/store_guard.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {
// What the password box shows for a remembered login: dots only, never the password.
const QString kRememberedPlaceholder = QStringLiteral("********");
// The first-administrator window after another desk created the first account.
const QString kAccountsExist = QStringLiteral("帐户已存在，请用已有帐户登录！");
} // namespace

LoginWindow::LoginWindow(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TLoginForm"));
    setFixedSize(552, 324);
    QLabel* title = buildTitle();
    buildFirstAccountHint();
    QFormLayout* fields = buildAccountFields();
    buildRememberBox();
    QHBoxLayout* buttons = buildButtonRow();
    buildErrorLine();
    arrangeControls(title, fields, buttons);
    setFirstAccountMode(false);
    connectControls();
}

QLabel* LoginWindow::buildTitle() {
    auto* title = new QLabel(QStringLiteral("Selvarin"), this);
    title->setObjectName(QStringLiteral("SystemName"));
    QFont titleFont = title->font();
    titleFont.setPointSize(28);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    return title;
}

void LoginWindow::buildFirstAccountHint() {
    m_firstAccountHint = new QLabel(QStringLiteral("首次使用，请创建管理员账户"), this);
    m_firstAccountHint->setObjectName(QStringLiteral("FirstAccountHint"));
    m_firstAccountHint->setAlignment(Qt::AlignCenter);
}

QFormLayout* LoginWindow::buildAccountFields() {
    m_userName = new QLineEdit(this);
    m_userName->setObjectName(QStringLiteral("UserName"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("Password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_passwordAgain = new QLineEdit(this);
    m_passwordAgain->setObjectName(QStringLiteral("PasswordAgain"));
    m_passwordAgain->setEchoMode(QLineEdit::Password);
    m_passwordAgainLabel = new QLabel(QStringLiteral("确认密码："), this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("用户名："), m_userName);
    form->addRow(QStringLiteral("密码："), m_password);
    form->addRow(m_passwordAgainLabel, m_passwordAgain);
    return form;
}

void LoginWindow::buildRememberBox() {
    m_remember = new QCheckBox(QStringLiteral("记住用户名和密码"), this);
    m_remember->setObjectName(QStringLiteral("Remember"));
}

QHBoxLayout* LoginWindow::buildButtonRow() {
    m_logIn = new QPushButton(QStringLiteral("登录"), this);
    m_logIn->setObjectName(QStringLiteral("LoginButton"));
    m_logIn->setDefault(true);
    m_logIn->setEnabled(false);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_logIn);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    return buttons;
}

void LoginWindow::buildErrorLine() {
    m_errorLine = new QLabel(this);
    m_errorLine->setObjectName(QStringLiteral("errorl"));
    m_errorLine->setAlignment(Qt::AlignCenter);
    // A palette, not a style sheet: the first style sheet costs the window a
    // style of its own and a slower first show.
    QPalette errorPalette = m_errorLine->palette();
    errorPalette.setColor(QPalette::WindowText, QColor(0xc0, 0x00, 0x00));
    m_errorLine->setPalette(errorPalette);
}

void LoginWindow::arrangeControls(QLabel* title, QFormLayout* fields, QHBoxLayout* buttons) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(60, 24, 60, 16);
    layout->addWidget(title);
    layout->addWidget(m_firstAccountHint);
    layout->addLayout(fields);
    layout->addWidget(m_remember);
    layout->addLayout(buttons);
    layout->addWidget(m_errorLine);
}

void LoginWindow::connectControls() {
    // Touching either box means the operator is typing a login of their own.
    connect(m_password, &QLineEdit::textEdited, this, [this] { m_rememberedToken.clear(); });
    connect(m_userName, &QLineEdit::textEdited, this, [this] {
        if (!m_rememberedToken.isEmpty()) {
            m_rememberedToken.clear();
            m_password->clear();
        }
    });
    connect(m_logIn, &QPushButton::clicked, this, [this] {
        if (m_firstAccount)
            createFirstAccount();
        else
            logIn();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void LoginWindow::useDatabase(CardStore& db) {
    m_db = &db;
    guardStore(this, [this] {
        setFirstAccountMode(Accounts(*m_db).isEmpty());
        if (!m_firstAccount)
            loadRemembered();
    });
    // A file that cannot be read still gets a working button: each attempt
    // then tells why no one can log in.
    m_logIn->setEnabled(true);
}

// The window has no frame of its own; a thin line marks its edge.
void LoginWindow::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(0x5a, 0x7f, 0xa8));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!m_painted) {
        m_painted = true;
        // Queued, so that whatever waits for it comes after the picture has
        // reached the screen.
        QMetaObject::invokeMethod(this, &LoginWindow::firstPainted, Qt::QueuedConnection);
    }
}

void LoginWindow::setFirstAccountMode(bool on) {
    m_firstAccount = on;
    m_firstAccountHint->setVisible(on);
    m_passwordAgainLabel->setVisible(on);
    m_passwordAgain->setVisible(on);
}

void LoginWindow::loadRemembered() {
    const std::optional<RememberedLogin> remembered = Accounts(*m_db).remembered();
    if (!remembered)
        return;
    m_userName->setText(remembered->userName);
    m_password->setText(kRememberedPlaceholder);
    m_rememberedToken = remembered->token;
    LoginUserRight = remembered->right;
    m_remember->setChecked(true);
}

int LoginWindow::checkLogin() {
    const QString userName = m_userName->text();
    Accounts accounts(*m_db);
    const LoginOutcome outcome =
        m_rememberedToken.isEmpty()
            ? accounts.checkPassword(userName, m_password->text(), &LoginUserRight)
            : accounts.checkToken(userName, m_rememberedToken, &LoginUserRight);
    if (outcome == LoginAccepted)
        LoginUserName = userName;
    return outcome;
}

void LoginWindow::showLocked(int minutes) {
    loginState = -1;
    m_errorLine->setText(QStringLiteral("登录失败次数过多，请在 %1 分钟后再试。").arg(minutes));
}

void LoginWindow::logIn() {
    guardStore(this, [this] {
        const QString userName = m_userName->text();
        LoginGuard guard(*m_db);
        // A locked name opens nothing, whatever is typed: the lock is asked
        // before the password, so it tells nothing about the password either.
        if (const int minutes = userName.isEmpty() ? 0 : guard.minutesLocked(userName)) {
            showLocked(minutes);
            return;
        }
        // The remembered login's token is no guess: it is never counted.
        const bool typed = m_rememberedToken.isEmpty();
        switch (checkLogin()) {
        case LoginAccepted:
            // Only a login whose remembered row is settled lets start-up go
            // on; a file that can only be read keeps the row it has.
            if (!m_db->isReadOnly()) {
                guard.clearFailures(userName);
                storeRemembered(LoginUserName, LoginUserRight);
            }
            finishLogin();
            break;
        case LoginWrongPassword:
            if (typed && !m_db->isReadOnly()) {
                if (const int minutes = guard.countFailure(userName)) {
                    showLocked(minutes);
                    break;
                }
            }
            loginState = -1;
            m_errorLine->setText(QStringLiteral("输入的密码错误！"));
            break;
        case LoginEmptyPassword:
            m_errorLine->setText(QStringLiteral("密码不能为空！"));
            break;
        default:
            break;
        }
    });
}

void LoginWindow::createFirstAccount() {
    const QString userName = m_userName->text();
    if (userName.isEmpty())
        return;
    if (m_password->text().isEmpty()) {
        m_errorLine->setText(QStringLiteral("密码不能为空！"));
        return;
    }
    if (m_password->text() != m_passwordAgain->text()) {
        m_errorLine->setText(QStringLiteral("两次输入的密码不一致！"));
        return;
    }
    // The account and the remembered login are stored together, so a failure
    // leaves no account behind that a second press would create twice. The
    // window may have been opened before another desk created an account:
    // only a database without accounts gets a first administrator.
    bool created = false;
    // The first account is its own author.
    m_db->setOperator(userName);
    const bool stored = guardStore(this, [&] {
        try {
            m_db->transaction([&] {
                created = Accounts(*m_db).createFirstAdministrator(userName, m_password->text());
                if (created)
                    storeRemembered(userName, QStringLiteral("1"));
            });
        } catch (const DuplicateKeyError&) {
            created = false;
        }
    });
    if (stored && !created) {
        m_errorLine->setText(kAccountsExist);
        setFirstAccountMode(false);
        m_password->clear();
        m_passwordAgain->clear();
        return;
    }
    if (stored) {
        LoginUserName = userName;
        LoginUserRight = QStringLiteral("1");
        finishLogin();
    }
}

void LoginWindow::storeRemembered(const QString& userName, const QString& right) {
    Accounts accounts(*m_db);
    if (m_remember->isChecked())
        accounts.remember(userName, right);
    else
        accounts.forget();
}

void LoginWindow::finishLogin() {
    loginState = 1;
    accept();
}

} // namespace corvanta
