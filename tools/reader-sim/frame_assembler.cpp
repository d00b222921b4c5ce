/*
 * Keeps unused bytes across push calls, so a frame split over several reads is still cut out
 * whole.
 */
#include "frame_assembler.h"

namespace readersim {

QList<QByteArray> FrameAssembler::push(const QByteArray& bytes) {
    m_pending += bytes;
    QList<QByteArray> frames;
    for (;;) {
        const qsizetype lead = m_pending.indexOf(char(0xEE));
        m_pending.remove(0, lead < 0 ? m_pending.size() : lead);
        if (m_pending.size() < 2)
            break;
        // The length byte counts the command and its parameters; the lead, length, checksum and
        // tail add four, so len 3 means a 7-byte frame.
        const int total = quint8(m_pending.at(1)) + 4;
        if (m_pending.size() < total)
            break;
        if (quint8(m_pending.at(total - 1)) == 0xDD) {
            frames.append(m_pending.left(total));
            m_pending.remove(0, total);
        } else {
            // A wrong tail drops only the lead byte, so a real frame starting inside the rejected
            // bytes is still found.
            m_pending.remove(0, 1);
        }
    }
    return frames;
}

} // namespace readersim
