#pragma once

#include <QString>
#include <optional>

namespace corvanta {

class TDM4;

// The settings the factory settings window edits, as typed.
struct FactorySettings {
    QString xqno; // community number
    QString sSec; // first card sector
    QString eSec; // last card sector
    QString sysp; // card key code
};

// Why the values cannot be stored, naming the field; empty when they can. The
// community number must be a whole number 0..65535, the sectors a range the
// card and the card image hold, the key code 1 to 6 hexadecimal digits: other
// values would only show up later as failing or wrong cards.
QString factorySettingsRefusal(const FactorySettings& settings);

// The stored settings; none without a settings row.
std::optional<FactorySettings> loadFactorySettings(const TDM4& db);
// Stores the values into the settings row, adding the row when there is none.
void storeFactorySettings(TDM4& db, const FactorySettings& settings);

// The reader's port of the settings row; empty without a row.
QString loadPortName(const TDM4& db);
// Stores the reader's port, adding the settings row when there is none.
void savePortName(TDM4& db, const QString& portName);

// "写卡后校验": whether every written card is read back and compared; on
// without a row, as in a new database.
bool loadVerifyAfterWrite(const TDM4& db);
void saveVerifyAfterWrite(TDM4& db, bool verify);

} // namespace corvanta
