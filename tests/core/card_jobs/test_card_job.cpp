/*
 * Tests CardTransferJob, which runs a card write or read on another thread through transports made
 * by a TransportFactory, and PrepareCardWrite, which checks the stored configuration before any
 * transport exists. The job tests build the job with factory(). Every transport it makes drives
 * the same simulated ReaderModel, which holds a blank card with serial 1A2B3C4D, so what a write
 * leaves can be read straight from the model's blocks. Signals are caught either through direct
 * connections, to see which thread emitted them, or through the event loop with
 * QTRY_COMPARE_WITH_TIMEOUT. init() resets the model, gate and counters before every test, so no
 * test sees another's card contents or transport count.
 */
#include "core/card_jobs/card_job.h"
#include "core/cards/card_refusal.h"
#include "core/reader/codecs.h"
#include "support/card_test_support.h"
#include "support/gated_reader.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace corvanta;
using namespace corvanta::test;
using readersim::MifareCard;
using readersim::ReaderModel;

namespace {

// Serial of the simulated card; the write tests expect it back as the text 1A2B3C4D, both in the
// found-card callback and in the result.
const QByteArray kSerial = QByteArray::fromHex("1A2B3C4D");

// Gives every encoded slot different content, so a slot written to the wrong block shows up. Slot
// s holds the two hex digits of s + 0x10 repeated 16 times, 32 characters in all; slot 1 is "11"
// sixteen times. The field width of 2 never pads, because s + 0x10 already has two digits while it
// stays below 0x100.
CardImage numberedImage() {
    CardImage image;
    for (int slot = 0; slot < kEncodedSlots; ++slot)
        image[slot] = QStringLiteral("%1").arg(slot + 0x10, 2, 16).toUpper().repeated(16);
    return image;
}

} // namespace

// A card transfer off the calling thread, and what a command checks before it.
class TestCardJob : public QObject {
    Q_OBJECT

    ReaderModel m_model;
    // Semaphore passed to every transport the factory makes. It stays null except in
    // oneTransferAtATime, which releases it once after trying the refused starts.
    QSemaphore* m_gate = nullptr;
    // Thread the latest transport was created on; it is compared with the test thread to show the
    // transfer is not run by the caller.
    QThread* m_transportThread = nullptr;
    // Number of transports the factory has made; oneTransferAtATime expects exactly one after two
    // refused starts.
    int m_transportsMade = 0;

    // The lambda runs on whichever thread the job creates its transport on, so recording
    // QThread::currentThread() inside it reveals where the transfer works.
    TransportFactory factory() {
        return [this]() -> std::unique_ptr<ReaderTransport> {
            m_transportThread = QThread::currentThread();
            ++m_transportsMade;
            return std::make_unique<GatedTransport>(m_model, m_gate);
        };
    }

    // A write for port COM3 over sectors 1 to 4 with the given image; prepared({}).config is
    // reused as a plain read configuration.
    static PreparedWrite prepared(const CardImage& image) {
        PreparedWrite write;
        write.config.port = QStringLiteral("COM3");
        write.config.keyCode = QStringLiteral("FFFFFF");
        write.config.firstSector = QStringLiteral("1");
        write.config.lastSector = QStringLiteral("4");
        write.image = image;
        return write;
    }

private slots:
    // Runs before each test function and each data row. A fresh model with a blank card, no gate
    // and zeroed counters keeps the tests independent.
    void init() {
        m_model = ReaderModel();
        m_model.placeCard(MifareCard::blank(kSerial));
        m_gate = nullptr;
        m_transportThread = nullptr;
        m_transportsMade = 0;
    }

    // The transfer runs elsewhere, and everything it says arrives on the
    // job's own thread, in order, the result last.
    void writeRunsOffTheCallingThread() {
        CardTransferJob job(factory());
        QList<int> progress;
        QList<QThread*> heardOn;
        int result = -1;
        bool runningAtResult = true;
        // DirectConnection runs the lambda on the emitting thread, so heardOn records where each
        // signal was actually emitted. An automatic connection to this object would queue
        // cross-thread signals and always report the test thread.
        connect(
            &job, &CardTransferJob::progressChanged, this,
            [&](int percent) {
                progress << percent;
                heardOn << QThread::currentThread();
            },
            Qt::DirectConnection);
        connect(
            &job, &CardTransferJob::writeFinished, this,
            [&](int code) {
                result = code;
                // Sampled inside the result handler: the job must already report that it is not
                // running when it announces the result.
                runningAtResult = job.isRunning();
                heardOn << QThread::currentThread();
            },
            Qt::DirectConnection);

        // The start returns while the transfer is still going, as the isRunning() check right
        // after shows.
        QVERIFY(job.startWrite(prepared(numberedImage())));
        QVERIFY(job.isRunning());
        // Spins the event loop for up to 20 seconds until the result handler has stored
        // TransferOk.
        QTRY_COMPARE_WITH_TIMEOUT(result, int(TransferOk), 20000);
        QVERIFY(!runningAtResult);
        // Progress must arrive exactly in this order, from 0 to 100, with no value repeated or
        // skipped.
        QCOMPARE(progress, (QList<int>{0, 50, 60, 65, 70, 75, 80, 100}));
        // The transport was made on another thread, yet every signal in heardOn must have come
        // from this one.
        QVERIFY(m_transportThread != QThread::currentThread());
        for (QThread* thread : heardOn)
            QCOMPARE(thread, QThread::currentThread());
        // With the range starting at sector 1, slot 1 of the image must land in block 5 of the
        // card.
        QCOMPARE(QString::fromLatin1(m_model.card()->block(5).toHex().toUpper()),
                 numberedImage()[1]);
    }

    // The card a write finds is told on the job's thread before any block is
    // written, the transfer waiting for it; also while the job's thread waits
    // for the transfer to end, and with the serial number in the result.
    void foundCardIsToldBeforeTheFirstBlock_data() {
        // Each row runs the same test twice: once with the event loop driving the transfer, and
        // once with waitForFinished() blocking this thread.
        QTest::addColumn<bool>("waitForIt");
        QTest::newRow("event loop") << false;
        QTest::newRow("waiting for the end") << true;
    }
    void foundCardIsToldBeforeTheFirstBlock() {
        QFETCH(bool, waitForIt);
        CardTransferJob job(factory());
        QString found;
        QThread* toldOn = nullptr;
        bool blockWrittenBefore = true;
        QString resultSerial;
        // Only the serial argument of the three-argument writeFinished is kept; it must equal the
        // serial the callback was given.
        connect(&job, &CardTransferJob::writeFinished, this,
                [&](int, WriteCheck, const QString& serial) { resultSerial = serial; });
        // The second argument is called with the card's serial before writing. It records the
        // thread it ran on and whether block 5 already differs from the blank card's 16 zero
        // bytes.
        QVERIFY(job.startWrite(prepared(numberedImage()), [&](const QString& serial) {
            found = serial;
            toldOn = QThread::currentThread();
            blockWrittenBefore = m_model.card()->block(5) != QByteArray(16, '\0');
        }));
        // While this thread is blocked here, the callback must still reach it, because the
        // transfer waits for the callback before writing any block.
        if (waitForIt)
            job.waitForFinished();
        // QTRY returns at once if the value is already set, so the same check serves both rows.
        QTRY_COMPARE_WITH_TIMEOUT(resultSerial, QStringLiteral("1A2B3C4D"), 20000);
        QCOMPARE(found, QStringLiteral("1A2B3C4D"));
        QCOMPARE(toldOn, QThread::currentThread());
        // False means block 5 was still blank when the card was reported, so no block had been
        // written yet.
        QVERIFY(!blockWrittenBefore);
        QCOMPARE(QString::fromLatin1(m_model.card()->block(5).toHex().toUpper()),
                 numberedImage()[1]);
    }

    // A write first puts the numbered image on the card. A read of the same range must then report
    // its port line before its result and give back slot 11 as written.
    void readReportsItsPortLineBeforeItsImage() {
        CardTransferJob job(factory());
        QStringList heard;
        CardReading read;
        connect(&job, &CardTransferJob::lineAdded, this,
                [&](const QString& line) { heard << line; });
        connect(&job, &CardTransferJob::readFinished, this, [&](const CardReading& info) {
            heard << QStringLiteral("result");
            read = info;
        });
        QVERIFY(job.startWrite(prepared(numberedImage())));
        // Waiting makes the job idle again; a read started while the write runs would be refused.
        job.waitForFinished();

        QVERIFY(job.startRead(prepared({}).config));
        QTRY_COMPARE_WITH_TIMEOUT(heard.size(), 2, 20000);
        // The port line carries the 3 from the COM3 configuration; the literal "result" marks when
        // readFinished arrived.
        QCOMPARE(heard, (QStringList{"串口【3】打开成功", "result"}));
        QCOMPARE(read.result, int(TransferOk));
        QCOMPARE(read.image[11], numberedImage()[11]);
    }

    // Two transfers never share the port: a second start while one runs is
    // refused and starts nothing.
    void oneTransferAtATime() {
        // Local gate owned by this test; the factory hands its address to the transport.
        QSemaphore gate;
        m_gate = &gate;
        CardTransferJob job(factory());
        QSignalSpy written(&job, &CardTransferJob::writeFinished);
        QVERIFY(job.startWrite(prepared(numberedImage())));
        // A read and a second write are both tried before the gate is released, while the first
        // write is still running.
        QVERIFY(!job.startRead(prepared({}).config));
        QVERIFY(!job.startWrite(prepared({})));
        // Adds one permit to the gate.
        gate.release();
        job.waitForFinished();
        QVERIFY(!job.isRunning());
        // The waiter sees the end as everyone else does: the result is out.
        QCOMPARE(written.size(), 1);
        // first() is the only emission, and its first() is the result code argument.
        QCOMPARE(written.first().first().toInt(), int(TransferOk));
        // Only the first start reached the factory; neither refused start made a transport.
        QCOMPARE(m_transportsMade, 1);
    }

    // A bad configuration or a refused card stops the command before the
    // reader is used; a builder runs only with a configuration that can work.
    void preparingChecksBeforeThePort_data() {
        // Each row overwrites one configuration column on top of a valid base row. failure names
        // the exception expected, empty for none, and built says whether the builder must have
        // run.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("built");
        QTest::newRow("sector not a number") << "sSec"
                                             << "x" << false << "conversion" << false;
        QTest::newRow("port not COMn") << "ComPort"
                                       << "LPT1" << false << "conversion" << false;
        QTest::newRow("card refused") << "sSec"
                                      << "1" << true << "refusal" << true;
        QTest::newRow("good") << "sSec"
                              << "1" << false << "" << true;
    }
    void preparingChecksBeforeThePort() {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(bool, refuse);
        QFETCH(QString, failure);
        QFETCH(bool, built);
        // The good row expects this community number back in both the configuration and the image.
        CardDatabase card(QStringLiteral("258"));
        // First a configuration that passes, then the row's column and value replace one field of
        // it.
        card.db().update("config", "id", "1", {{"ComPort", "COM3"}, {"sSec", "1"}, {"eSec", "4"}});
        card.db().update("config", "id", "1", {{column, value}});
        bool builderRan = false;
        QString caught;
        PreparedWrite write;
        try {
            // A ConversionError from a sector or port that cannot be converted leaves the builder
            // uncalled. The builder is given the settings read from the configuration.
            write = PrepareCardWrite(card.db(), [&](const CardSettings& info) {
                builderRan = true;
                // The refusal is thrown inside the builder and reaches the catch below as a
                // CardRefusal.
                if (refuse)
                    throw CardRefusal(QStringLiteral("no"));
                return ImageWithFillerSlots(info.communityNumber);
            });
        } catch (const ConversionError&) {
            caught = QStringLiteral("conversion");
        } catch (const CardRefusal&) {
            caught = QStringLiteral("refusal");
        }
        QCOMPARE(caught, failure);
        QCOMPARE(builderRan, built);
        // Only a successful preparation is inspected: the builder's image puts the community
        // number in slot 0 and F filler in slot 11.
        if (failure.isEmpty()) {
            QCOMPARE(write.config.communityNumber, QStringLiteral("258"));
            QCOMPARE(write.image[0], QStringLiteral("258"));
            QCOMPARE(write.image[11], Fs(32));
        }
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, which the event-loop waits in QTRY and the
// cross-thread signal delivery need.
QTEST_GUILESS_MAIN(TestCardJob)
#include "test_card_job.moc"
