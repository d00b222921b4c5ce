#pragma once

#include "core/base/card_settings.h"
#include "core/base/device_record.h"
#include "core/reader/card_image.h"

#include <QDateTime>
#include <QStringList>
#include <optional>

namespace corvanta {

// The setting card (type 01): device number, four response times and, when a
// clock is given, the moment the controller sets its clock to (year, month,
// day, weekday 0 = Sunday, hour, minute); FF bytes otherwise. Throws
// ConversionError for a number that is not decimal or a clock that is not a
// valid date and time.
CardImage BuildSettingImage(const CardSettings& info, const DeviceRecord& device,
                            const std::optional<QDateTime>& clock);

// Six lines: device number and the four times; the clock is not shown.
QStringList DescribeSettingCard(const CardImage& image);

} // namespace corvanta
