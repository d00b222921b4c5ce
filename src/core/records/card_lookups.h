#pragma once

#include "core/base/device_record.h"
#include "core/base/owner_record.h"
#include "core/cards/card_description.h"
#include "core/reader/card_image.h"
#include "core/store/tables/card_store.h"

#include <QString>
#include <QStringList>

namespace corvanta {

// The records a card is made from or described with, looked up before the
// card formats see them: the formats know nothing of the database.

// The owner whose 卡号 equals the trimmed card number, a free slot's floors
// left empty whatever its floor column still holds. Throws CardRefusal when
// there is no such owner, so no card is ever built from an empty record, and
// StoreError when the database fails.
OwnerRecord LoadOwnerRecord(const CardStore& db, const QString& cardNo);

// The owner's record and the devices of its buildings. Throws as
// LoadOwnerRecord does.
OwnerCardInputs LoadOwnerCardInputs(const CardStore& db, const QString& cardNo);

// The device whose ControlName is buildingName. Throws CardRefusal when there
// is none, so no setting card is built from an empty record.
DeviceRecord LoadDeviceRecord(const CardStore& db, const QString& buildingName);

// The lines the card-reading tab appends for a read image (DescribeCard of
// the card formats), an owner card's holder and buildings looked up here.
QStringList DescribeCard(const CardStore& db, const CardImage& readImage);

} // namespace corvanta
