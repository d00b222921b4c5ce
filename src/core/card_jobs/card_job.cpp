/*
 * Runs one card read or write on a worker QThread while the job's own thread keeps its event loop.
 * The worker creates the transport, runs the transfer and returns a closure. A queued call then
 * joins the thread and runs that closure, so the finishing signal is emitted on the job's thread;
 * progress and read lines are queued the same way. A write's card-found callback instead blocks
 * the worker until the job's thread has run it. This goes through m_mutex, m_changed and
 * m_request, which waitServing also serves so that a wait cannot deadlock.
 */
#include "core/card_jobs/card_job.h"

#include "core/reader/transfer_range.h"
#include "core/store/tables/load_config.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>
#include <utility>

namespace corvanta {

PreparedWrite PrepareCardWrite(const CardStore& db, const ImageBuilder& build) {
    PreparedWrite write;
    write.config = PrepareCardRead(db);
    write.image = build(write.config);
    return write;
}

CardSettings PrepareCardRead(const CardStore& db) {
    CardSettings config;
    LoadConfig(db, config);
    // Called only for the exception; the range it returns is not used.
    TransferRangeOf(config); // throws for a port or range that is not a number
    return config;
}

CardTransferJob::CardTransferJob(TransportFactory transport, QObject* parent)
    : QObject(parent), m_transport(std::move(transport)) {}

// Uses waitServing rather than a plain wait, since a write may be blocked in runOnJobThread; no
// finishing signal is emitted from here.
CardTransferJob::~CardTransferJob() {
    if (m_thread) {
        waitServing();
        delete m_thread;
    }
}

bool CardTransferJob::startWrite(const PreparedWrite& write, CardFoundSink cardFound) {
    return start([this, write, cardFound](ReaderTransport& port) -> std::function<void()> {
        WriteCheck check = WriteCheck::NotChecked;
        QString serial;
        const TransferResult result = WriteCardImage(
            port, write.config, write.image,
            [this](int percent) {
                QMetaObject::invokeMethod(
                    this, [this, percent] { emit progressChanged(percent); }, Qt::QueuedConnection);
            },
            write.config.verifyAfterWrite ? &check : nullptr,
            [&](const QString& found) {
                serial = found;
                if (cardFound)
                    runOnJobThread([&] { cardFound(found); });
            });
        return [this, result, check, serial] { emit writeFinished(result, check, serial); };
    });
}

bool CardTransferJob::startRead(const CardSettings& config) {
    return start([this, config](ReaderTransport& port) -> std::function<void()> {
        CardReading info;
        ReadCardImage(port, config, info, [this](const QString& line) {
            QMetaObject::invokeMethod(
                this, [this, line] { emit lineAdded(line); }, Qt::QueuedConnection);
        });
        return [this, info] { emit readFinished(info); };
    });
}

bool CardTransferJob::start(Work work) {
    if (m_thread)
        return false;
    // Reset before the thread exists, so a later waitServing does not see the previous transfer's
    // end.
    m_transferEnded = false;
    m_thread = QThread::create([this, work = std::move(work)] {
        std::unique_ptr<ReaderTransport> port = m_transport();
        std::function<void()> announce = work(*port);
        port.reset(); // the port is closed before anyone hears the result
        {
            const QMutexLocker lock(&m_mutex);
            // Set under the mutex and broadcast, so a waitServing blocked on m_changed wakes and
            // stops.
            m_transferEnded = true;
            m_changed.wakeAll();
        }
        QMetaObject::invokeMethod(
            this,
            [this, announce = std::move(announce)] {
                // Kept in a member because finish() can also be reached from waitForFinished;
                // whichever call runs first takes it.
                m_announce = announce;
                finish();
            },
            Qt::QueuedConnection);
    });
    emit started();
    m_thread->start();
    return true;
}

void CardTransferJob::runOnJobThread(const std::function<void()>& work) {
    QMutexLocker lock(&m_mutex);
    // Points at the caller's function; it stays alive because this call returns only after
    // m_request is reset.
    m_request = &work;
    m_changed.wakeAll();
    // Queued for when the job's thread is in its event loop; if it is in waitServing instead, the
    // wake above lets it serve directly.
    QMetaObject::invokeMethod(this, &CardTransferJob::serveTransfer, Qt::QueuedConnection);
    // The loop also absorbs spurious wake-ups.
    while (m_request)
        m_changed.wait(&m_mutex);
}

void CardTransferJob::serveRequestLocked() {
    (*m_request)();
    m_request = nullptr;
    m_changed.wakeAll();
}

void CardTransferJob::serveTransfer() {
    const QMutexLocker lock(&m_mutex);
    // The request may already have been served by waitServing, leaving nothing to do.
    if (m_request)
        serveRequestLocked();
}

// A plain wait would never end while the transfer waits for this thread.
void CardTransferJob::waitServing() {
    QMutexLocker lock(&m_mutex);
    while (!m_transferEnded) {
        if (m_request)
            serveRequestLocked();
        else
            m_changed.wait(&m_mutex);
    }
    lock.unlock();
    // The lock is released first; after m_transferEnded the thread only needs to return.
    m_thread->wait();
}

void CardTransferJob::finish() {
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    // Cleared before it runs, so a second finish() cannot emit the signal twice.
    const std::function<void()> announce = std::exchange(m_announce, {});
    if (announce)
        announce();
}

void CardTransferJob::waitForFinished() {
    if (!m_thread)
        return;
    waitServing();
    // The thread has queued its progress and its result; hand them out now, in
    // their order, so the waiter sees the same end as everyone else.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    finish();
}

} // namespace corvanta
