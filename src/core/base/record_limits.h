#pragma once

// The limits of the stored records, each in one place: the windows, their
// rules, the import, the card tool and the judge of read cards all take
// them from here, so no two of them can ever disagree.

namespace corvanta {

// An owner holds up to eight buildings, each with its own floors.
inline constexpr int kBuildingSlots = 8;
// Each building has up to 80 floors, one flag each.
inline constexpr int kFloorCount = 80;

// Owner cards are numbered below the property cards and the service cards;
// 0 is a number like any other.
inline constexpr int kFirstOwnerCardNo = 0;
inline constexpr int kLastOwnerCardNo = 64999;
// The most digits an owner's card number is typed and stored with; leading
// zeros are kept as typed.
inline constexpr int kOwnerCardNoDigits = 5;
// A full owner table gets no suggested number: beyond it the operator types one.
inline constexpr int kOwnerSuggestionLimit = 20000;
// The most digits of an owner's number of uses.
inline constexpr int kUseCountDigits = 4;

// Property cards are numbered above every owner card, with five digits.
inline constexpr int kFirstPropertyCardNo = 65001;
inline constexpr int kLastPropertyCardNo = 65300;
inline constexpr int kPropertyCardNoDigits = 5;

// A device number travels on the cards as one byte and FF there means "no
// building", so the numbers are 0..254.
inline constexpr int kFirstDeviceNo = 0;
inline constexpr int kLastDeviceNo = 254;
inline constexpr int kDeviceNoDigits = 3;
// A full device table gets no suggested number.
inline constexpr int kDeviceSuggestionLimit = 1000;
// The response times, whole seconds from 1; the visitor's wait is shorter.
inline constexpr int kFirstDeviceSeconds = 1;
inline constexpr int kLastResponseSeconds = 250;
inline constexpr int kLastVisitorWaitSeconds = 240;

// The most characters of the text fields, as the windows take them.
inline constexpr int kBuildingNameLength = 40;
inline constexpr int kDeviceNoFieldLength = 20;
inline constexpr int kPersonNameLength = 30;
inline constexpr int kTelLength = 12;
inline constexpr int kAddressLength = 14;
inline constexpr int kDepartmentLength = 14;

} // namespace corvanta
