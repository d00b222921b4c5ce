/*
 * Runs one card transfer at a time on a CardTransferJob and does the bookkeeping around it.
 * makeCard and readCard first prepare through beforeThePort, which turns refusals and desk errors
 * into message boxes. They then set busy, which disables every registered control, and start the
 * job. The job's signals drive the gauge, the line sink, and written or read. Those clear busy,
 * record the log entry and any card state through keepRecords, tell the result, and call the
 * caller's callback. An event filter on the window holds back a close while busy, and closeIfAsked
 * carries it out once the transfer ends.
 */
#include "gui/card_runner/card_runner.h"

#include "core/cards/card_refusal.h"
#include "core/desk/login_session.h"
#include "core/desk/reader_port_folder.h"
#include "core/reader/serial_transport.h"
#include "core/store/engine/store_error.h"
#include "gui/widgets/message_box.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>

namespace corvanta {

namespace {

// Used when the card worked but there was no card state to store, only the log row.
const QString kCardLogFailed = QStringLiteral("卡片操作已完成，但制卡记录未能保存：\n");
const QString kCardLogAlsoFailed = QStringLiteral("\n制卡记录也未能保存：");
const QString kWriting = QStringLiteral("正在写卡，请勿移开卡片…");
const QString kReading = QStringLiteral("正在读卡…");
// The longest status text, also used in setStatusLine to size the label.
const QString kClosingAfterWrite = QStringLiteral("正在写卡，请勿移开卡片…写完后程序将关闭。");
const QString kClosingAfterRead = QStringLiteral("正在读卡…读完后程序将关闭。");

// These commands get the reading wording when a close is held back.
bool readsTheCard(CardCommand command) {
    return command == CardCommand::ReadCard || command == CardCommand::CopyCardRead;
}

// The default transport: a SerialTransport on ReaderPortFolder, made anew by each call of the
// factory.
TransportFactory serialPort() {
    return [] { return std::make_unique<SerialTransport>(ReaderPortFolder); };
}

} // namespace

CardRunner::CardRunner(CardStore& db, QWidget* window, QProgressBar* gauge,
                       TransportFactory transport)
    : QObject(window), m_db(db), m_window(window), m_gauge(gauge),
      m_job(transport ? std::move(transport) : serialPort()) {
    connect(&m_job, &CardTransferJob::progressChanged, this, &CardRunner::setGauge);
    // Lines reach the sink only while a read has set m_line; read() clears it.
    connect(&m_job, &CardTransferJob::lineAdded, this, [this](const QString& line) {
        if (m_line)
            m_line(line);
    });
    connect(&m_job, &CardTransferJob::writeFinished, this, &CardRunner::written);
    connect(&m_job, &CardTransferJob::readFinished, this, &CardRunner::read);
    // Without a window, no close is ever held back.
    if (m_window)
        m_window->installEventFilter(this);
}

void CardRunner::addCardControl(QWidget* control) {
    m_controls.append(control);
    // A control added during a transfer starts disabled.
    control->setEnabled(!m_busy);
}

bool CardRunner::isBusy() const {
    return m_busy;
}

void CardRunner::setStatusLine(QLabel* line) {
    m_statusLine = line;
    // Room for the longest word from the start, so the gauge beside it does
    // not jump when a card is put to work.
    constexpr int kMargin = 8;
    line->setMinimumWidth(line->fontMetrics().horizontalAdvance(kClosingAfterWrite) + kMargin);
}

void CardRunner::tell(const QString& text) {
    if (m_statusLine)
        m_statusLine->setText(text);
}

// Returns false when busy, or when preparation was refused or failed; the box has already been
// shown then. True means the write has started and done will come later from written.
bool CardRunner::makeCard(CardCommand command, const ImageBuilder& build, const WriteDone& done,
                          QWidget* boxParent, const StateOfCard& state) {
    if (m_busy)
        return false;
    // The gauge is reset before preparation, even when preparation then fails.
    setGauge(0);
    PreparedWrite write;
    if (!beforeThePort(boxParent, command, [&] { write = PrepareCardWrite(m_db, build); }))
        return false;
    m_command = command;
    m_boxParent = boxParent;
    m_image = write.image;
    m_state = state;
    m_writeDone = done;
    // A fresh shared string for each write. The started-callback fills it with what AppendCardLog
    // returns, and written hands it to EndCardLog. If the append throws, the string stays empty.
    m_startedRow = std::make_shared<QString>();
    setBusy(true);
    tell(kWriting);
    // Owns what it needs: the runner may be going away while a write ends. A
    // row that cannot be stored now is added at the end, or its loss told.
    m_job.startWrite(write, [&db = m_db, name = CardCommandLogName(command),
                             operatorName = LoginUserName, image = m_image,
                             started = m_startedRow](const QString& serial) {
        try {
            *started = AppendCardLog(db, WriteStartedEntry(name, operatorName, image, serial));
        } catch (const StoreError&) {
        }
    });
    return true;
}

// No box parent here, so a refusal is shown over the window.
bool CardRunner::readCard(const LineSink& line, const ReadDone& done, CardCommand command) {
    if (m_busy)
        return false;
    CardSettings config;
    if (!beforeThePort(nullptr, command, [&] { config = PrepareCardRead(m_db); }))
        return false;
    m_command = command;
    m_line = line;
    m_readDone = done;
    setBusy(true);
    tell(kReading);
    m_job.startRead(config);
    return true;
}

void CardRunner::setGauge(int percent) {
    if (m_gauge)
        m_gauge->setValue(percent);
}

bool CardRunner::beforeThePort(QWidget* boxParent, CardCommand command,
                               const std::function<void()>& prepare) {
    // The command's own box parent if given, otherwise the window.
    QWidget* parent = boxParent ? boxParent : m_window;
    try {
        prepare();
        return true;
    } catch (const CardRefusal& refusal) {
        // Told in the command's own box: the card was not made, nothing failed.
        MessageBox::captioned(parent, MessagesOf(command).caption, refusal.message());
    } catch (const DeskError& error) {
        MessageBox::error(parent, error.message());
    }
    return false;
}

void CardRunner::setBusy(bool busy) {
    m_busy = busy;
    // QPointer skips controls that were deleted since they were added.
    for (const QPointer<QWidget>& control : std::as_const(m_controls))
        if (control)
            control->setEnabled(!busy);
    emit busyChanged(busy);
}

void CardRunner::written(TransferResult result, WriteCheck check, const QString& serial) {
    // The callbacks are taken out before done runs, so done can start another transfer without
    // having its own callback overwritten.
    const WriteDone done = std::exchange(m_writeDone, {});
    const StateOfCard state = std::exchange(m_state, {});
    // The box parent may have been deleted during the write; if so, the window is used.
    QWidget* parent = m_boxParent ? m_boxParent.data() : m_window;
    setBusy(false);
    tell(QString());
    const bool failedCheck = FailedItsCheck(result, check);
    // Only a transfer that is both TransferOk and passed its check counts as good, and only a good
    // card has its state stored.
    const bool good = result == TransferOk && !failedCheck;
    const CardLogEntry entry = CardLogEntryFor(CardCommandLogName(m_command), LoginUserName,
                                               m_image, result, WriteCheckText(check), serial);
    // The result box comes only when keepRecords returns true. When the card's state could not be
    // stored, keepRecords has already shown that error instead.
    if (keepRecords(entry, *m_startedRow, good ? state : StateOfCard{}, parent)) {
        const CardMessages& messages = MessagesOf(m_command);
        MessageBox::captioned(parent, messages.caption,
                              failedCheck ? kWriteCheckFailedMessage
                                          : MessageFor(m_command, result));
    }
    if (done)
        done(result);
    // Busy was cleared before done, so done may start another transfer; closeIfAsked then waits
    // for that one too.
    closeIfAsked();
}

void CardRunner::read(const CardReading& info) {
    const ReadDone done = std::exchange(m_readDone, {});
    m_line = {};
    setBusy(false);
    tell(QString());
    // A read has no started row and no state, so only the log entry is stored.
    keepRecords(CardLogEntryFor(CardCommandLogName(m_command), LoginUserName, info.image,
                                info.result, QString(), info.serial),
                QString(), {}, m_window);
    if (done)
        done(info);
    closeIfAsked();
}

// The log row and the card state are saved in one transaction. If that fails with no state, only
// the log failure is told, and true lets the caller still show the card's result. If it fails with
// a state, the row is retried on its own, both errors are shown in one box, and false holds back
// the result box.
bool CardRunner::keepRecords(const CardLogEntry& entry, const QString& startedRow,
                             const StateOfCard& state, QWidget* parent) {
    try {
        m_db.transaction([&] {
            EndCardLog(m_db, startedRow, entry);
            if (state.store)
                state.store();
        });
        return true;
    } catch (const StoreError& error) {
        if (!state.store) {
            MessageBox::error(parent, kCardLogFailed + error.message());
            return true;
        }
        // The card is what it is whatever the database says: its row is
        // kept even when its state cannot be.
        QString text = state.failureText + error.message();
        try {
            EndCardLog(m_db, startedRow, entry);
        } catch (const StoreError& logError) {
            text += kCardLogAlsoFailed + logError.message();
        }
        MessageBox::error(parent, text);
        return false;
    }
}

// The close that came while the card was being written happens now that it is
// finished, unless the command went on to another transfer.
void CardRunner::closeIfAsked() {
    // Checks busy again, because done may have started another transfer.
    if (m_closeWhenIdle && !m_busy) {
        m_closeWhenIdle = false;
        m_window->close();
    }
}

bool CardRunner::eventFilter(QObject* watched, QEvent* event) {
    // A close during a transfer is ignored and remembered, and the status line says the program
    // will close afterwards.
    if (watched == m_window && event->type() == QEvent::Close && m_busy) {
        event->ignore();
        m_closeWhenIdle = true;
        tell(readsTheCard(m_command) ? kClosingAfterRead : kClosingAfterWrite);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace corvanta
