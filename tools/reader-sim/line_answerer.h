#pragma once

#include "frame_assembler.h"
#include "pty_line.h"
#include "reader_model.h"

#include <QObject>
#include <QSocketNotifier>
#include <chrono>

namespace readersim {

// How the reader's replies are timed.
struct ReplyTiming {
    std::chrono::microseconds byteTime{0};    // between two bytes; zero sends at once
    std::chrono::milliseconds cardDelay{0};   // the card's processing before a reply
    std::chrono::milliseconds lateDelay{300}; // of a reply a fault makes late
};

// Answers each whole frame that arrives on the line with the model's reply.
class LineAnswerer : public QObject {
public:
    LineAnswerer(PtyLine& line, ReaderModel& model, ReplyTiming timing);

private:
    void answerArrivedFrames();

    PtyLine& m_line;
    ReaderModel& m_model;
    const ReplyTiming m_timing;
    FrameAssembler m_assembler;
    QSocketNotifier m_notifier;
};

} // namespace readersim
