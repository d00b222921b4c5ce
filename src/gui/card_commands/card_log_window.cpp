#include "gui/card_commands/card_log_window.h"

#include "core/store/card_store.h"
#include "core/transfer/csv.h"
#include "core/transfer/log_export.h"
#include "gui/card_commands/card_log_shown.h"
#include "gui/card_commands/log_window_parts.h"
#include "gui/widgets/report_list.h"
#include "gui/widgets/store_guard.h"
#include "gui/widgets/tab_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// The longest text of each column but the check, last: a time, the copy's
// read step, the longest card type, a five-digit number, the longest result.
const QStringList& widestTexts() {
    static const QStringList widest{QStringLiteral("2014/07/30 08:05:00"),
                                    QStringLiteral("管理员管理员"),
                                    QStringLiteral("复制卡（读取源卡）"),
                                    QStringLiteral("物业黑名单卡"),
                                    QStringLiteral("65534"),
                                    QStringLiteral("255"),
                                    QStringLiteral("串口打开失败")};
    return widest;
}

} // namespace

CardLogWindow::CardLogWindow(CardStore& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setObjectName(QStringLiteral("cardLogWindow"));
    setWindowTitle(QStringLiteral("制卡记录"));
    resize(900, 520);

    m_cardNo = new QLineEdit(this);
    m_cardNo->setObjectName(QStringLiteral("logCardNoEdit"));
    m_cardNo->setMaxLength(16);
    m_operator = new QLineEdit(this);
    m_operator->setObjectName(QStringLiteral("logOperatorEdit"));
    m_search = makeButton(this, QStringLiteral("logSearchButton"), QStringLiteral("查询"));

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("卡号："), this));
    filters->addWidget(m_cardNo);
    filters->addWidget(new QLabel(QStringLiteral("操作员："), this));
    filters->addWidget(m_operator);
    m_dates = std::make_unique<DateRangeFilter>(this, filters);
    filters->addWidget(m_search);
    filters->addStretch();

    m_list = new ReportList(QStringLiteral("cardLogList"), CardLogCaptions(), this);
    sizeLogColumns(m_list, CardLogCaptions(), widestTexts());

    const LogFooter foot = makeLogFooter(this, QStringLiteral("log"));
    m_count = foot.count;
    m_export = foot.exportButton;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_list, 1);
    layout->addLayout(foot.layout);

    connect(m_search, &QPushButton::clicked, this, &CardLogWindow::showRows);
    connect(m_cardNo, &QLineEdit::returnPressed, this, &CardLogWindow::showRows);
    connect(m_operator, &QLineEdit::returnPressed, this, &CardLogWindow::showRows);
    connect(m_export, &QPushButton::clicked, this, &CardLogWindow::exportShown);
}

CardLogWindow::~CardLogWindow() = default;

void CardLogWindow::showRows() {
    CardLogFilter filter;
    filter.cardNo = m_cardNo->text().trimmed();
    // Account names are kept as they were typed, blanks included.
    filter.operatorName = m_operator->text();
    filter.from = m_dates->from();
    filter.to = m_dates->to();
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
    exportLogRows(this, m_db, QStringLiteral("导出制卡记录"), QStringLiteral("制卡记录.csv"),
                  csvFile(CardLogCaptions(), logRows(m_shown, CardLogFields)), m_shown.size());
}

} // namespace corvanta
