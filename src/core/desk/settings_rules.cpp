#include "core/desk/settings_rules.h"

#include "core/reader/codecs.h"
#include "core/reader/transfer_range.h"
#include "core/store/load_config.h"
#include "core/store/tdm4.h"

#include <QRegularExpression>

namespace corvanta {

namespace {

const QString kConfig = QStringLiteral("config");

bool isCommunityNumber(const QString& text) {
    static const QRegularExpression digits(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,5}")));
    return digits.match(text).hasMatch() && text.toInt() <= 65535;
}

// The same rule the card transfer applies before it touches the card, on
// sector numbers written as bare digits.
bool isSectorRange(const QString& first, const QString& last) {
    static const QRegularExpression digits(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,2}")));
    if (!digits.match(first).hasMatch() || !digits.match(last).hasMatch())
        return false;
    Tiniinfo config;
    config.ComPort = QStringLiteral("COM1");
    config.sSec = first;
    config.eSec = last;
    try {
        TransferRangeOf(config);
        return true;
    } catch (const ConversionError&) {
        return false;
    }
}

bool isKeyCode(const QString& text) {
    static const QRegularExpression hex(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9A-Fa-f]{1,6}")));
    return hex.match(text).hasMatch();
}

// Changes the first `config` row, or adds one with these values.
void storeConfig(TDM4& db, const Row& values) {
    if (const std::optional<Row> row = db.firstRow(kConfig))
        db.update(kConfig, QStringLiteral("id"), row->value(QStringLiteral("id")), values);
    else
        db.append(kConfig, values);
}

} // namespace

QString factorySettingsRefusal(const FactorySettings& settings) {
    if (!isCommunityNumber(settings.xqno))
        return QStringLiteral("小区编号必须是0到65535之间的整数!");
    if (!isSectorRange(settings.sSec, settings.eSec))
        return QStringLiteral("开始扇区和截止扇区必须在1到15之间，开始扇区不大于截止扇区，"
                              "且最多5个扇区!");
    if (!isKeyCode(settings.sysp))
        return QStringLiteral("密码标识必须是1到6位十六进制数字!");
    return QString();
}

std::optional<FactorySettings> loadFactorySettings(const TDM4& db) {
    const std::optional<Row> row = db.firstRow(kConfig);
    if (!row)
        return std::nullopt;
    return FactorySettings{row->value(QStringLiteral("xqno")), row->value(QStringLiteral("sSec")),
                           row->value(QStringLiteral("eSec")), row->value(QStringLiteral("sysp"))};
}

void storeFactorySettings(TDM4& db, const FactorySettings& settings) {
    storeConfig(db, {{QStringLiteral("xqno"), settings.xqno},
                     {QStringLiteral("sSec"), settings.sSec},
                     {QStringLiteral("eSec"), settings.eSec},
                     {QStringLiteral("sysp"), settings.sysp}});
}

QString loadPortName(const TDM4& db) {
    const std::optional<Row> row = db.firstRow(kConfig);
    return row ? row->value(QStringLiteral("ComPort")) : QString();
}

void savePortName(TDM4& db, const QString& portName) {
    storeConfig(db, {{QStringLiteral("ComPort"), portName}});
}

bool loadVerifyAfterWrite(const TDM4& db) {
    Tiniinfo config;
    LoadConfig(db, config);
    return config.verifyAfterWrite;
}

void saveVerifyAfterWrite(TDM4& db, bool verify) {
    storeConfig(db, {{QStringLiteral("xkjy"), verify ? QStringLiteral("1") : QStringLiteral("0")}});
}

} // namespace corvanta
