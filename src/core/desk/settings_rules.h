#pragma once

#include "core/records/other_desk_edits.h"

#include <QString>
#include <optional>

namespace corvanta {

class CardStore;

// The settings the factory settings window edits, as typed.
struct FactorySettings {
    QString communityNumber;
    QString firstSector;
    QString lastSector;
    QString keyCode; // hexadecimal digits
};

// Why the values cannot be stored, naming the field; empty when they can. The
// community number must be a whole number 0..65535, the sectors a range the
// card and the card image hold, the key code 1 to 6 hexadecimal digits: other
// values would only show up later as failing or wrong cards.
QString factorySettingsRefusal(const FactorySettings& settings);

// The stored settings; none without a settings row.
std::optional<FactorySettings> loadFactorySettings(const CardStore& db);
// Stores the values into the settings row, adding the row when there is none.
// Values another desk changed since opened (as loadFactorySettings read them)
// keep that desk's; one changed on both refuses the save, and the outcome
// tells which.
OtherDeskEdits storeFactorySettings(CardStore& db, const FactorySettings& settings,
                                    const std::optional<FactorySettings>& opened = {});

// The settings row's values by column (config_columns), as stored, the port
// this desk's; each empty without a row. What a page that saves its values
// one by one read when it showed them.
Row storedSettings(const CardStore& db);
// Stores values, some of those columns, into the settings row, adding the row
// when there is none. A value another desk changed since the page read opened
// keeps that desk's; one changed on both refuses the save, and the outcome
// tells which. shown: the values as the page's controls showed them, in the
// form a save writes (mergeRows).
OtherDeskEdits storeSettings(CardStore& db, const Row& opened, const Row& shown, Row values);

// The reader's port of the settings row; empty without a row.
QString loadPortName(const CardStore& db);
// Stores the reader's port, adding the settings row when there is none.
void savePortName(CardStore& db, const QString& portName);

// "写卡后校验": whether every written card is read back and compared; on
// without a row, as in a new database.
bool loadVerifyAfterWrite(const CardStore& db);
void saveVerifyAfterWrite(CardStore& db, bool verify);

} // namespace corvanta
