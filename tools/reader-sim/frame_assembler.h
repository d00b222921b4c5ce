#pragma once

#include <QByteArray>
#include <QList>

namespace readersim {

// Cuts the byte stream from the line into frames EE len ... DD (len + 4
// bytes), skipping noise before a lead byte and resynchronising on a frame
// whose tail is wrong.
class FrameAssembler {
public:
    QList<QByteArray> push(const QByteArray& bytes);

private:
    QByteArray m_pending;
};

} // namespace readersim
