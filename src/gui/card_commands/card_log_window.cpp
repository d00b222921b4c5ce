#include "gui/card_commands/card_log_window.h"

#include "core/store/clock.h"
#include "core/store/tdm4.h"
#include "core/transfer/card_log_export.h"
#include "gui/card_commands/card_log_shown.h"
#include "gui/transfer/data_commands.h"
#include "gui/widgets/file_dialog.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/report_list.h"
#include "gui/widgets/store_guard.h"
#include "gui/widgets/tab_widgets.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace corvanta {

namespace {

constexpr int kDaysShownAtFirst = 30;

QDateEdit* makeDateEdit(QWidget* parent, const QString& objectName, const QDate& date) {
    auto* edit = new QDateEdit(date, parent);
    edit->setObjectName(objectName);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    return edit;
}

// Each column as wide as the longest text it takes (a time, the copy's read
// step, the longest card type, a five-digit number, the longest result), so
// that nothing is cut; the check, last, takes the rest. Fixed, not measured
// over the rows: the log may hold many thousands.
void sizeColumns(ReportList* list) {
    const QStringList widest{QStringLiteral("2014/07/30 08:05:00"),
                             QStringLiteral("管理员管理员"),
                             QStringLiteral("复制卡（读取源卡）"),
                             QStringLiteral("物业黑名单卡"),
                             QStringLiteral("65534"),
                             QStringLiteral("255"),
                             QStringLiteral("串口打开失败")};
    const QFontMetrics metrics = list->fontMetrics();
    const QStringList captions = CardLogCaptions();
    constexpr int kPadding = 16;
    for (int column = 0; column < widest.size(); ++column)
        list->setColumnWidth(column, std::max(metrics.horizontalAdvance(widest[column]),
                                              metrics.horizontalAdvance(captions[column])) +
                                         kPadding);
}

} // namespace

CardLogWindow::CardLogWindow(TDM4& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setObjectName(QStringLiteral("cardLogWindow"));
    setWindowTitle(QStringLiteral("制卡记录"));
    resize(900, 520);

    m_cardNo = new QLineEdit(this);
    m_cardNo->setObjectName(QStringLiteral("logCardNoEdit"));
    m_cardNo->setMaxLength(16);
    m_operator = new QLineEdit(this);
    m_operator->setObjectName(QStringLiteral("logOperatorEdit"));
    const QDate today = Clock::now().date();
    m_byDate = makeCheckBox(this, QStringLiteral("logByDateBox"), QStringLiteral("日期："));
    m_from = makeDateEdit(this, QStringLiteral("logFromDate"), today.addDays(-kDaysShownAtFirst));
    m_to = makeDateEdit(this, QStringLiteral("logToDate"), today);
    m_search = makeButton(this, QStringLiteral("logSearchButton"), QStringLiteral("查询"));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("logCountLabel"));

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("卡号："), this));
    filters->addWidget(m_cardNo);
    filters->addWidget(new QLabel(QStringLiteral("操作员："), this));
    filters->addWidget(m_operator);
    filters->addWidget(m_byDate);
    filters->addWidget(m_from);
    filters->addWidget(new QLabel(QStringLiteral("至"), this));
    filters->addWidget(m_to);
    filters->addWidget(m_search);
    filters->addStretch();

    m_list = new ReportList(QStringLiteral("cardLogList"), CardLogCaptions(), this);
    sizeColumns(m_list);

    m_export = makeButton(this, QStringLiteral("logExportButton"), QStringLiteral("导出"));
    m_close = makeButton(this, QStringLiteral("logCloseButton"), QStringLiteral("关闭"));
    auto* foot = new QHBoxLayout;
    foot->addWidget(m_count);
    foot->addStretch();
    foot->addWidget(m_export);
    foot->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_list, 1);
    layout->addLayout(foot);

    connect(m_search, &QPushButton::clicked, this, &CardLogWindow::showRows);
    connect(m_cardNo, &QLineEdit::returnPressed, this, &CardLogWindow::showRows);
    connect(m_operator, &QLineEdit::returnPressed, this, &CardLogWindow::showRows);
    // Dates that do not filter are not offered for editing.
    connect(m_byDate, &QCheckBox::toggled, m_from, &QWidget::setEnabled);
    connect(m_byDate, &QCheckBox::toggled, m_to, &QWidget::setEnabled);
    m_from->setEnabled(m_byDate->isChecked());
    m_to->setEnabled(m_byDate->isChecked());
    connect(m_export, &QPushButton::clicked, this, &CardLogWindow::exportShown);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

void CardLogWindow::showRows() {
    CardLogFilter filter;
    filter.cardNo = m_cardNo->text().trimmed();
    // Account names are kept as they were typed, blanks included.
    filter.operatorName = m_operator->text();
    if (m_byDate->isChecked()) {
        filter.from = m_from->date();
        filter.to = m_to->date();
    }
    QList<CardLogEntry> found;
    if (!guardStore(this, [&] { found = LoadCardLog(m_db, filter); }))
        return;
    m_shown.clear();
    m_shown.reserve(found.size());
    QList<QStringList> rows;
    rows.reserve(found.size());
    for (const CardLogEntry& entry : std::as_const(found)) {
        m_shown << CardLogEntryAsShown(entry);
        rows << CardLogFields(m_shown.last());
    }
    m_list->setRows(std::move(rows));
    m_count->setText(QStringLiteral("共%1条记录").arg(found.size()));
}

void CardLogWindow::exportShown() {
    const QString path = FileDialog::saveFileName(
        this, QStringLiteral("导出制卡记录"),
        QFileInfo(m_db.filePath()).absoluteDir().filePath(QStringLiteral("制卡记录.csv")),
        QStringLiteral("CSV 文件 (*.csv);;所有文件 (*)"));
    if (path.isEmpty())
        return;
    if (!saveWholeFile(this, m_db, path, CardLogCsv(m_shown)))
        return;
    MessageBox::notice(this, QStringLiteral("导出成功：%1条记录已写入 %2。")
                                 .arg(m_shown.size())
                                 .arg(QDir::toNativeSeparators(path)));
}

} // namespace corvanta
