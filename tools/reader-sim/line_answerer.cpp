#include "line_answerer.h"

#include <QTimer>
#include <thread>

namespace readersim {

LineAnswerer::LineAnswerer(PtyLine& line, ReaderModel& model, ReplyTiming timing)
    : m_line(line), m_model(model), m_timing(timing),
      m_notifier(line.masterFd(), QSocketNotifier::Read) {
    connect(&m_notifier, &QSocketNotifier::activated, this, &LineAnswerer::answerArrivedFrames);
}

void LineAnswerer::answerArrivedFrames() {
    const auto received = std::chrono::steady_clock::now();
    const std::chrono::microseconds byteTime = m_timing.byteTime;
    for (const QByteArray& frame : m_assembler.push(m_line.readAvailable())) {
        const ModelReply reply = m_model.answer(frame);
        if (reply.bytes.isEmpty())
            continue;
        // At 9600 baud the reader has the frame only after its last byte.
        const auto ready = received + byteTime * frame.size() + m_timing.cardDelay;
        if (reply.late) {
            QTimer::singleShot(
                m_timing.lateDelay, Qt::PreciseTimer, this,
                [this, bytes = reply.bytes, byteTime] { m_line.write(bytes, byteTime); });
            continue;
        }
        // Answered here rather than from a timer, like a reader that is
        // busy with one frame at a time, and without the event loop's delay.
        std::this_thread::sleep_until(ready);
        m_line.write(reply.bytes, byteTime);
    }
}

} // namespace readersim
