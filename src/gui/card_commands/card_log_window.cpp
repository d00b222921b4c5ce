/*
 * Shows the card log in a LogView with two filters of its own, card number and operator, beside
 * the view's date range. A search and a follow both read the log through readRows. It loads the
 * filtered entries from the store under guardStore and turns each into the fields as shown, with
 * the result code put into words. When the read fails nothing reaches the view, so the view keeps
 * the rows it had.
 */
#include "gui/card_commands/card_log_window.h"

#include "core/records/card_log.h"
#include "core/transfer/log_export.h"
#include "gui/card_commands/card_log_shown.h"
#include "gui/card_commands/log_view.h"
#include "gui/widgets/store_guard.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// The longest text of each column but the desk, last: a time, an operator,
// the copy's read step, the longest card type, a five-digit number, a device,
// the longest result and check, a serial.
const QStringList& widestTexts() {
    // A function-local static, built on the first call and shared by every window; the texts
    // follow the column order of the captions.
    static const QStringList widest{QStringLiteral("2014-07-30 08:05:00"),
                                    QStringLiteral("管理员管理员"),
                                    QStringLiteral("复制卡（读取源卡）"),
                                    QStringLiteral("物业黑名单卡"),
                                    QStringLiteral("65534"),
                                    QStringLiteral("255"),
                                    QStringLiteral("串口打开失败"),
                                    QStringLiteral("校验失败：读回内容不一致"),
                                    QStringLiteral("1A2B3C4D")};
    return widest;
}

} // namespace

CardLogWindow::CardLogWindow(CardStore& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setObjectName(QStringLiteral("cardLogWindow"));
    setWindowTitle(QStringLiteral("制卡记录"));
    resize(1120, 520);

    m_cardNo = new QLineEdit(this);
    m_cardNo->setObjectName(QStringLiteral("logCardNoEdit"));
    m_cardNo->setMaxLength(16);
    m_operator = new QLineEdit(this);
    m_operator->setObjectName(QStringLiteral("logOperatorEdit"));

    m_view = new LogView(db,
                         {.namePrefix = QStringLiteral("log"),
                          .listName = QStringLiteral("cardLogList"),
                          .captions = CardLogCaptions(),
                          .widestTexts = widestTexts(),
                          .filters = {{QStringLiteral("卡号："), m_cardNo},
                                      {QStringLiteral("操作员："), m_operator}},
                          .makeDetails = {},
                          .exportTitle = QStringLiteral("导出制卡记录"),
                          .exportFileName = QStringLiteral("制卡记录.csv")},
                         this);
    (new QVBoxLayout(this))->addWidget(m_view);

    connect(m_view, &LogView::searchAsked, this, &CardLogWindow::showRows);
}

void CardLogWindow::showRows() {
    // The same rows go both to the list and to the export, so a saved file matches what is on
    // screen.
    if (const std::optional<QList<QStringList>> rows = readRows())
        m_view->showRows(*rows, *rows);
}

void CardLogWindow::followLog() {
    // refillRows rather than showRows, so the list stays as the operator left it while rows from
    // other desks come in.
    if (const std::optional<QList<QStringList>> rows = readRows())
        m_view->refillRows(*rows, *rows);
}

std::optional<QList<QStringList>> CardLogWindow::readRows() {
    CardLogFilter filter;
    // The card number is trimmed, so blanks around a typed number do not keep it from matching.
    filter.cardNo = m_cardNo->text().trimmed();
    // Account names are kept as they were typed, blanks included.
    filter.operatorName = m_operator->text();
    filter.from = m_view->from();
    filter.to = m_view->to();
    QList<CardLogEntry> found;
    // On a store error guardStore returns false and no rows come back; found is only used after a
    // load went through.
    if (!guardStore(this, [&] { found = LoadCardLog(m_db, filter); }))
        return std::nullopt;
    // The file holds the rows as the window shows them.
    return logRows(
        found, [](const CardLogEntry& entry) { return CardLogFields(CardLogEntryAsShown(entry)); });
}

} // namespace corvanta
