#pragma once

#include "core/reader/memory_transport.h"
#include "reader_model.h"

// The simulated reader as the far end of the in-memory line.
inline corvanta::MemoryDevice deviceOf(readersim::ReaderModel& model) {
    return [&model](const QByteArray& frame) {
        const readersim::ModelReply reply = model.answer(frame);
        return reply.late ? corvanta::MemoryReply{{}, reply.bytes}
                          : corvanta::MemoryReply{reply.bytes, {}};
    };
}
