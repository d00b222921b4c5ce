#include "core/store/load_config.h"

namespace corvanta {

void LoadConfig(const TDM4& db, Tiniinfo& info) {
    const std::optional<Row> row = db.firstRow(QStringLiteral("config"));
    if (!row)
        return;
    info.xiaoquno = row->value(QStringLiteral("xqno"));
    info.ComPort = row->value(QStringLiteral("ComPort"));
    info.sSec = row->value(QStringLiteral("sSec"));
    info.eSec = row->value(QStringLiteral("eSec"));
    info.pwss = row->value(QStringLiteral("sysp"));
    info.verifyAfterWrite = row->value(QStringLiteral("xkjy")) != u"0";
}

} // namespace corvanta
