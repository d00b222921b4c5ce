/*
 * Checks the factory settings as typed, reads and writes the settings row, and stores values typed
 * on pages that save their settings one by one. Each save goes through changeConfigRecord. Inside
 * it, the stored values are compared with what the page opened and showed, using mergeWithStored.
 * If the merge refuses, the record's fields are left as loaded. The port name and the write-check
 * flag are single fields of the same row and are read and written without any merge.
 */
#include "core/desk/settings_rules.h"

#include "core/reader/codecs.h"
#include "core/reader/transfer_range.h"
#include "core/store/tables/config_table.h"
#include "core/store/tables/load_config.h"

#include <QRegularExpression>

namespace corvanta {

namespace {

bool isCommunityNumber(const QString& text) {
    static const QRegularExpression digits(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,5}")));
    // The pattern caps the text at five digits, so toInt cannot overflow. The bound then refuses
    // "65536" to "99999"; for example, "70000" matches the pattern but fails here. A sign or a
    // space fails the pattern.
    return digits.match(text).hasMatch() && text.toInt() <= 65535;
}

// The same rule the card transfer applies before it touches the card, on
// sector numbers written as bare digits.
bool isSectorRange(const QString& first, const QString& last) {
    // One or two bare digits only. This way "+3" or " 3" are refused here, not left to however
    // TransferRangeOf reads them.
    static const QRegularExpression digits(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,2}")));
    if (!digits.match(first).hasMatch() || !digits.match(last).hasMatch())
        return false;
    CardSettings config;
    config.port = QStringLiteral("COM1");
    config.firstSector = first;
    config.lastSector = last;
    // Only a ConversionError counts as a refusal. Any other exception from TransferRangeOf passes
    // to the caller.
    try {
        TransferRangeOf(config);
        return true;
    } catch (const ConversionError&) {
        return false;
    }
}

bool isKeyCode(const QString& text) {
    // An empty text fails, because at least one digit is required. Either case is accepted.
    static const QRegularExpression hex(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9A-Fa-f]{1,6}")));
    return hex.match(text).hasMatch();
}

} // namespace

// The checks run in field order, and only the first failing field's message is returned.
QString factorySettingsRefusal(const FactorySettings& settings) {
    if (!isCommunityNumber(settings.communityNumber))
        return QStringLiteral("小区编号必须是0到65535之间的整数!");
    if (!isSectorRange(settings.firstSector, settings.lastSector))
        return QStringLiteral("开始扇区和截止扇区必须在1到15之间，开始扇区不大于截止扇区，"
                              "且最多5个扇区!");
    if (!isKeyCode(settings.keyCode))
        return QStringLiteral("密码标识必须是1到6位十六进制数字!");
    return QString();
}

std::optional<FactorySettings> loadFactorySettings(const CardStore& db) {
    const std::optional<ConfigRecord> config = loadConfigRecord(db);
    if (!config)
        return std::nullopt;
    // Aggregate initialisation follows FactorySettings' member order: community number, first
    // sector, last sector, key code.
    return FactorySettings{config->communityNo, config->firstSector, config->lastSector,
                           config->keyCode};
}

namespace {

Row factoryColumns(const FactorySettings& settings) {
    using namespace config_columns;
    // Keys are the config_columns names, so mergeWithStored compares these values column by column
    // with the stored row.
    return {{kCommunityNo, settings.communityNumber},
            {kFirstSector, settings.firstSector},
            {kLastSector, settings.lastSector},
            {kKeyCode, settings.keyCode}};
}

} // namespace

OtherDeskEdits storeFactorySettings(CardStore& db, const FactorySettings& settings,
                                    const std::optional<FactorySettings>& opened) {
    OtherDeskEdits edits;
    changeConfigRecord(db, [&](ConfigRecord& config) {
        const Row stored = factoryColumns(
            {config.communityNo, config.firstSector, config.lastSector, config.keyCode});
        // Without opened, seen is the stored values themselves, so stored differs from seen in no
        // column. seen is passed as both the opened and the shown values.
        const Row seen = opened ? factoryColumns(*opened) : stored;
        Row row = factoryColumns(settings);
        edits = mergeWithStored(db, config_columns::kTable, QString(), seen, seen, stored, row);
        if (edits.refused())
            return;
        using namespace config_columns;
        // The values are taken from row after the merge, not from settings, so whatever
        // mergeWithStored left in row is what gets stored.
        config.communityNo = row.value(kCommunityNo);
        config.firstSector = row.value(kFirstSector);
        config.lastSector = row.value(kLastSector);
        config.keyCode = row.value(kKeyCode);
    });
    return edits;
}

Row storedSettings(const CardStore& db) {
    // A missing row reads as a default ConfigRecord, which is why every column comes back empty.
    return configRow(loadConfigRecord(db).value_or(ConfigRecord{}));
}

OtherDeskEdits storeSettings(CardStore& db, const Row& opened, const Row& shown, Row values) {
    OtherDeskEdits edits;
    changeConfigRecord(db, [&](ConfigRecord& config) {
        Row row = configRow(config);
        Row stored;
        for (auto value = values.cbegin(); value != values.cend(); ++value)
            stored.insert(value.key(), row.value(value.key()));
        edits =
            mergeWithStored(db, config_columns::kTable, QString(), opened, shown, stored, values);
        if (edits.refused())
            return;
        for (auto value = values.cbegin(); value != values.cend(); ++value)
            row.insert(value.key(), value.value());
        // configOf builds a whole new record from the row. The id is kept and restored around it,
        // so the same record stays in place.
        const QString id = config.id;
        config = configOf(row);
        config.id = id;
    });
    return edits;
}

QString loadPortName(const CardStore& db) {
    const std::optional<ConfigRecord> config = loadConfigRecord(db);
    return config ? config->port : QString();
}

void savePortName(CardStore& db, const QString& portName) {
    changeConfigRecord(db, [&](ConfigRecord& config) { config.port = portName; });
}

bool loadVerifyAfterWrite(const CardStore& db) {
    CardSettings config;
    // The flag is read through LoadConfig into CardSettings, so a missing row gives CardSettings'
    // own default.
    LoadConfig(db, config);
    return config.verifyAfterWrite;
}

void saveVerifyAfterWrite(CardStore& db, bool verify) {
    changeConfigRecord(db, [&](ConfigRecord& config) {
        // The flag is stored as the text "1" or "0".
        config.verifyAfterWrite = verify ? QStringLiteral("1") : QStringLiteral("0");
    });
}

} // namespace corvanta
