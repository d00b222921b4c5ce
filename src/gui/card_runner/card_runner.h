#pragma once

#include "core/card_jobs/card_job.h"
#include "core/reader/card_messages.h"
#include "core/records/card_log.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QWidget;

namespace corvanta {

class CardStore;

// Every command of the desk that reads or writes a card goes through the one
// runner of the main window. The transfer runs off the user-interface thread
// and drives the gauge `infoGauge1`; meanwhile every card command is disabled,
// the status line says that a card is being written or read, and closing the
// main window waits for the card to be finished.
class CardRunner : public QObject {
    Q_OBJECT

public:
    using WriteDone = std::function<void(TransferResult result)>;
    using ReadDone = std::function<void(const CardReading& info)>;

    // window is the main window, gauge its `infoGauge1`. Without a transport
    // factory the reader is the serial port the configuration names.
    CardRunner(CardStore& db, QWidget* window, QProgressBar* gauge,
               TransportFactory transport = {});

    // A button (or any control) of a card command: disabled while a transfer
    // runs, enabled again when it ends.
    void addCardControl(QWidget* control);
    bool isBusy() const;
    // The status bar's line that tells the operator what the reader is doing;
    // empty while no card is in the works.
    void setStatusLine(QLabel* line);

    // What a written card stands for in the database: stored only for a card
    // that was written (and, when checked, read back as written), in the same
    // transaction as the command's log row. When it throws StoreError nothing
    // of it is stored, the log row is kept, and the box says failureText and
    // the error instead of the result.
    struct StateOfCard {
        std::function<void()> store;
        QString failureText;
    };

    // A make command: loads the configuration, builds the image, writes it
    // (and reads it back when the configuration asks for it), logs it, and
    // shows the text of the result from the command's row of the message
    // table under the row's caption, over boxParent (the main window when
    // null); then calls done. A conversion error, a refusal or a database
    // failure is shown before any port opens and ends the command there (done
    // is not called, nothing is logged). True when the transfer started.
    bool makeCard(CardCommand command, const ImageBuilder& build, const WriteDone& done = {},
                  QWidget* boxParent = nullptr, const StateOfCard& state = {});

    // Reads the card for command (the read tool's or the copy tool's first
    // step) and logs it: the port line reaches `line` as the read reports it,
    // the read image (with its result) reaches done. A configuration that is
    // not a number is shown before any port opens. True when the transfer
    // started.
    bool readCard(const LineSink& line, const ReadDone& done,
                  CardCommand command = CardCommand::ReadCard);

    // Sets the gauge, as commands do around their transfer.
    void setGauge(int percent);

signals:
    void busyChanged(bool busy);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs prepare, showing a failure that stops the command before the port
    // opens; false then.
    bool beforeThePort(QWidget* boxParent, CardCommand command,
                       const std::function<void()>& prepare);
    void setBusy(bool busy);
    void tell(const QString& text);
    void written(TransferResult result, WriteCheck check, const QString& serial);
    void read(const CardReading& info);
    // Logs the command's end (completing the row its write began, if any),
    // with the state of the card when there is one; shows what could not be
    // stored. False when the state was not stored.
    bool keepRecords(const CardLogEntry& entry, const QString& startedRow, const StateOfCard& state,
                     QWidget* parent);
    void closeIfAsked();

    CardStore& m_db;
    QWidget* m_window;
    QProgressBar* m_gauge;
    CardTransferJob m_job;
    QList<QPointer<QWidget>> m_controls;
    QPointer<QLabel> m_statusLine;
    bool m_busy = false;
    bool m_closeWhenIdle = false;
    // The command whose transfer runs.
    CardCommand m_command = CardCommand::ReadCard;
    QPointer<QWidget> m_boxParent;
    CardImage m_image;
    StateOfCard m_state;
    WriteDone m_writeDone;
    // The log row the running write began once it found the card; empty
    // until then, and when it could not be stored.
    std::shared_ptr<QString> m_startedRow = std::make_shared<QString>();
    ReadDone m_readDone;
    LineSink m_line;
};

} // namespace corvanta
