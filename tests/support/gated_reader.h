#pragma once

#include "core/reader/model_device.h"

#include <QSemaphore>

namespace corvanta::test {

// The simulated reader behind an in-memory line whose opening waits for the
// test to let it go (when given a gate), so a transfer can be caught while it
// runs.
class GatedTransport : public MemoryTransport {
public:
    GatedTransport(readersim::ReaderModel& model, QSemaphore* gate)
        : MemoryTransport(deviceOf(model)), m_gate(gate) {}
    PortOpening OpenPort(int n) override {
        if (m_gate)
            m_gate->acquire();
        return MemoryTransport::OpenPort(n);
    }

private:
    QSemaphore* m_gate;
};

} // namespace corvanta::test
