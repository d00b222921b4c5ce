#pragma once

#include "core/transfer/file_row.h"

namespace corvanta {

// The check of one imported row of each table. Each takes its numbers and
// lengths from the rules the add and modify windows use, so the import can
// never take a row the windows refuse, nor refuse one they take.
QStringList checkDeviceRow(const FileRow& file, CheckContext& context, FileRow& stored);
QStringList checkOwnerRow(const FileRow& file, CheckContext& context, FileRow& stored);
QStringList checkPropertyRow(const FileRow& file, CheckContext& context, FileRow& stored);

} // namespace corvanta
