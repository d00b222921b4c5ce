#pragma once

#include <QString>

namespace corvanta {

// An elevator controller and the building it serves, every stored field as
// text; the four response times are whole seconds.
struct DeviceRecord {
    QString id;
    QString number;
    QString name;
    QString manualResponse;
    QString automaticResponse;
    QString actionResponse;
    QString visitorWait;
};

} // namespace corvanta
