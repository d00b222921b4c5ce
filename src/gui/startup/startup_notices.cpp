/*
 * Shows, in turn, a read-only warning and then each shared-number warning over the given window.
 */
#include "gui/startup/startup_notices.h"

#include "core/records/shared_card_numbers.h"
#include "core/records/shared_device_numbers.h"
#include "core/store/tables/card_store.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/store_guard.h"

#include <QDir>

namespace corvanta {

void showStartupNotices(QWidget* window, const CardStore& db) {
    if (db.isReadOnly())
        MessageBox::warning(
            window, QStringLiteral("数据库文件 %1 是只读的：可以查看其中的记录，但不能修改，"
                                   "保存、导入、制卡记录等都无法存入。")
                        .arg(QDir::toNativeSeparators(db.filePath())));
    for (QString (*warningOf)(const CardStore&) :
         {sharedCardNumbersWarning, sharedDeviceNumbersWarning}) {
        QString shared;
        // If the store call fails inside guardStore, shared stays empty, so that check adds no box
        // and the loop still runs the next one.
        guardStore(window, [&] { shared = warningOf(db); });
        if (!shared.isEmpty())
            MessageBox::warning(window, shared);
    }
}

} // namespace corvanta
