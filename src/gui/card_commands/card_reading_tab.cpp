/*
 * Builds the card-reading tab and drives its card tools through the shared CardRunner. A read
 * appends the runner's progress lines to the text, then its result message, then the card
 * described against the store. A copy runs a read under the copy command; when that read ends
 * whole and the operator agrees, the image goes back to the runner as a card to write. The three
 * log windows are made on first use, parented to the top window, and kept; followOtherDesks
 * refreshes only those that are visible, and only when the changed tables concern them.
 */
#include "gui/card_commands/card_reading_tab.h"

#include "core/reader/codecs.h"
#include "core/records/card_against_record.h"
#include "core/records/card_lookups.h"
#include "core/store/tables/card_log_table.h"
#include "core/store/tables/change_log_table.h"
#include "core/store/tables/device_table.h"
#include "core/store/tables/load_config.h"
#include "core/store/tables/owner_table.h"
#include "gui/card_commands/card_log_window.h"
#include "gui/card_commands/change_log_window.h"
#include "gui/card_commands/statistics_window.h"
#include "gui/card_runner/card_runner.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/store_guard.h"
#include "gui/widgets/tab_widgets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// A read gives the first two bytes in card order; the write exchanges them
// again, so the image goes back in encoder order.
CardImage inEncoderOrder(const CardReading& read) {
    CardImage image = read.image;
    // Swaps the first two-character unit of the first block with the second and keeps the rest:
    // "12345678" becomes "34125678".
    image[0] = image[0].mid(2, 2) + image[0].left(2) + image[0].mid(4);
    return image;
}

} // namespace

CardReadingTab::CardReadingTab(CardStore& db, CardRunner& runner, QWidget* parent)
    : QWidget(parent), m_db(db), m_runner(runner) {
    setObjectName(QStringLiteral("cardReadingTab"));

    QGroupBox* panel = makePanel(this, QStringLiteral("cardInfoPanel"), QStringLiteral("卡信息"));
    m_content = new QTextEdit(panel);
    m_content->setObjectName(QStringLiteral("iccontent"));
    m_content->setReadOnly(true);
    m_content->setLineWrapMode(QTextEdit::NoWrap);
    m_content->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_content->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(m_content);

    m_read = makeButton(this, QStringLiteral("readCardButton"), QStringLiteral("读取IC卡信息"));
    m_clear = makeButton(this, QStringLiteral("clearContentButton"), QStringLiteral("清空内容"));
    m_copy = makeButton(this, QStringLiteral("copyCardButton"), QStringLiteral("IC卡复制"));
    // Only the read and copy buttons are handed to the runner as card controls; the clear button
    // and the three log buttons stay apart from it.
    m_runner.addCardControl(m_read);
    m_runner.addCardControl(m_copy);
    connect(m_read, &QPushButton::clicked, this, &CardReadingTab::readCard);
    connect(m_clear, &QPushButton::clicked, m_content, &QTextEdit::clear);
    connect(m_copy, &QPushButton::clicked, this, &CardReadingTab::copyCard);
    m_log = makeButton(this, QStringLiteral("cardLogButton"), QStringLiteral("制卡记录"));
    connect(m_log, &QPushButton::clicked, this, &CardReadingTab::showLog);
    m_changeLog = makeButton(this, QStringLiteral("changeLogButton"), QStringLiteral("操作记录"));
    // A lambda, so showChanges runs with both default arguments, which means the whole log;
    // clicked's bool could not stand in for a table name.
    connect(m_changeLog, &QPushButton::clicked, this, [this] { showChanges(); });
    m_statistics = makeButton(this, QStringLiteral("statisticsButton"), QStringLiteral("统计"));
    connect(m_statistics, &QPushButton::clicked, this, &CardReadingTab::showStatistics);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_read);
    buttons->addWidget(m_clear);
    buttons->addWidget(m_copy);
    buttons->addStretch();
    buttons->addWidget(m_log);
    buttons->addWidget(m_changeLog);
    buttons->addWidget(m_statistics);

    auto* layout = new QVBoxLayout(this);
    // The stretch factor gives the text panel all the extra height, leaving the buttons in one row
    // at the bottom.
    layout->addWidget(panel, 1);
    layout->addLayout(buttons);
}

void CardReadingTab::appendLine(const QString& line) {
    m_content->append(line);
}

void CardReadingTab::readCard() {
    m_runner.readCard([this](const QString& line) { appendLine(line); },
                      [this](const CardReading& info) {
                          appendLine(MessageFor(CardCommand::ReadCard, info.result));
                          // Whatever the result: a read that failed after the
                          // first blocks still shows what it could read.
                          describe(info);
                      });
}

// The description, then whether the card is whole and how it stands against
// the database.
void CardReadingTab::describe(const CardReading& info) {
    // Store errors are left to guardStore. A ConversionError from decoding the image is shown in a
    // box instead, and the lines appended up to that point stay in the text.
    guardStore(this, [&] {
        try {
            const CardImage& image = info.image;
            for (const QString& line : DescribeCard(m_db, image))
                appendLine(line);
            CardSettings config;
            // The settings are loaded again on each read, so the checks go by what the store holds
            // now.
            LoadConfig(m_db, config);
            for (const QString& line : ReadCardCheckLines(m_db, config, image, info.serial))
                appendLine(line);
        } catch (const ConversionError& error) {
            MessageBox::error(this, error.message());
        }
    });
}

void CardReadingTab::showLog() {
    // Made once and kept, parented to the top window; later calls reuse the same window.
    if (!m_logWindow)
        m_logWindow = new CardLogWindow(m_db, window());
    // Rows are read before the window opens, so it does not show an old list; open() shows it
    // window-modal.
    m_logWindow->showRows();
    m_logWindow->open();
}

void CardReadingTab::followOtherDesks(const StoreChanges& changes) {
    const bool cardLog = changes.touches(card_log_columns::kTable);
    // A hidden window is left alone; it reads again when it is next opened.
    if (m_logWindow && m_logWindow->isVisible() && cardLog)
        m_logWindow->followLog();
    if (m_changeLogWindow && m_changeLogWindow->isVisible() && changes.touches(kChangeLogTable))
        m_changeLogWindow->followLog();
    // The figures depend on the card log, the owners and the devices, so a change to any of the
    // three redraws them.
    if (m_statisticsWindow && m_statisticsWindow->isVisible() &&
        (cardLog || changes.touches(owner_columns::kTable) ||
         changes.touches(device_columns::kTable)))
        m_statisticsWindow->showFigures();
}

// Only when both table and key are empty is the whole log shown; a table alone or a key alone
// still goes to showRecord.
void CardReadingTab::showChanges(const QString& table, const QString& key) {
    if (!m_changeLogWindow)
        m_changeLogWindow = new ChangeLogWindow(m_db, window());
    // Opened on the whole log, the window keeps the filters left in place.
    if (table.isEmpty() && key.isEmpty())
        m_changeLogWindow->showRows();
    else
        m_changeLogWindow->showRecord(table, key);
    m_changeLogWindow->open();
}

void CardReadingTab::showStatistics() {
    if (!m_statisticsWindow)
        m_statisticsWindow = new StatisticsWindow(m_db, window());
    m_statisticsWindow->showFigures();
    m_statisticsWindow->open();
}

void CardReadingTab::copyCard() {
    // The same runner read as readCard but under the copy's read command, and its end goes to
    // copyOntoTarget instead of describe; the text gets only the progress lines.
    m_runner.readCard([this](const QString& line) { appendLine(line); },
                      [this](const CardReading& info) { copyOntoTarget(info); },
                      CardCommand::CopyCardRead);
}

void CardReadingTab::copyOntoTarget(const CardReading& source) {
    const CardMessages& reading = MessagesOf(CardCommand::CopyCardRead);
    // A card read only in part would be copied with holes: nothing is written.
    if (source.result != TransferOk) {
        MessageBox::captioned(this, reading.caption,
                              MessageFor(CardCommand::CopyCardRead, source.result));
        return;
    }
    // Declining writes nothing.
    if (!MessageBox::confirm(this, QStringLiteral("提示"), reading.ok))
        return;
    // The image is captured by value, so the write gets the source as read; the settings passed to
    // the builder are ignored.
    const CardImage image = inEncoderOrder(source);
    m_runner.makeCard(CardCommand::CopyCardWrite, [image](const CardSettings&) { return image; });
}

} // namespace corvanta
