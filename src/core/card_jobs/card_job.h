#pragma once

#include "core/base/card_settings.h"
#include "core/reader/card_transfer.h"
#include "core/reader/reader_transport.h"
#include "core/store/tables/card_store.h"

#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QWaitCondition>
#include <functional>
#include <memory>

class QThread;

namespace corvanta {

// Opens the line to the reader for one transfer. Called on the thread that
// runs the transfer, since a serial port belongs to the thread that made it.
using TransportFactory = std::function<std::unique_ptr<ReaderTransport>()>;

// How a make command turns the configuration into its card image. Runs on the
// calling thread, where the database lives; throws ConversionError for a text
// that is not a number, date or time, CardRefusal for a card that must not be
// made, StoreError when the database fails.
using ImageBuilder = std::function<CardImage(const CardSettings&)>;

// Everything a write needs before the reader is touched.
struct PreparedWrite {
    CardSettings config;
    CardImage image;
};

// Loads the configuration into a fresh CardSettings and builds the image. Throws
// as the builder does, and ConversionError for a port or sector range that is
// not a number, so a bad configuration is reported before any port opens.
PreparedWrite PrepareCardWrite(const CardStore& db, const ImageBuilder& build);
// The configuration of a read, checked the same way.
CardSettings PrepareCardRead(const CardStore& db);

// One card transfer at a time on a thread of its own, so the windows keep
// painting while the reader works. Every signal is emitted on the thread the
// job lives on, queued from the transfer, so receivers never run on the
// transfer's thread.
class CardTransferJob : public QObject {
    Q_OBJECT

public:
    explicit CardTransferJob(TransportFactory transport, QObject* parent = nullptr);
    // Waits for a running transfer: a card is never left half written.
    ~CardTransferJob() override;

    bool isRunning() const { return m_thread != nullptr; }

    // Start the transfer and return at once; false (and nothing started) while
    // another transfer runs, since two transfers must never share the port.
    // The configuration is one PrepareCardWrite or PrepareCardRead gave.
    // cardFound runs on the job's thread once the write has found its card;
    // no block is written before it has returned.
    bool startWrite(const PreparedWrite& write, CardFoundSink cardFound = {});
    bool startRead(const CardSettings& config);

    // Blocks until the running transfer has ended and its finishing signal has
    // been emitted; returns at once when none runs.
    void waitForFinished();

signals:
    void started();
    void progressChanged(int percent);
    void lineAdded(const QString& line);
    // check tells what reading the card back showed, when the configuration
    // asks for it (verifyAfterWrite); serial names the card the write found,
    // empty when none answered.
    void writeFinished(corvanta::TransferResult result, corvanta::WriteCheck check,
                       const QString& serial);
    // The slots read, the result and the serial number; slots of blocks that
    // failed are empty.
    void readFinished(const corvanta::CardReading& info);

private:
    using Work = std::function<std::function<void()>(ReaderTransport&)>;
    bool start(Work work);
    void finish();
    // From the transfer's thread: runs work on the job's thread and waits.
    void runOnJobThread(const std::function<void()>& work);
    // On the job's thread: runs the work the transfer waits for, if any.
    void serveTransfer();
    // The same with m_mutex held and a request waiting.
    void serveRequestLocked();
    // Waits for the transfer's thread to end, serving it meanwhile.
    void waitServing();

    TransportFactory m_transport;
    QThread* m_thread = nullptr;
    std::function<void()> m_announce;
    QMutex m_mutex;
    QWaitCondition m_changed;
    const std::function<void()>* m_request = nullptr;
    bool m_transferEnded = false;
};

} // namespace corvanta

Q_DECLARE_METATYPE(corvanta::CardReading)
Q_DECLARE_METATYPE(corvanta::WriteCheck)
Q_DECLARE_METATYPE(corvanta::TransferResult)
