/*
 * Builds the image of one card from the command line and prints its text form. RunEncodeCommand
 * picks a CardKind by the first word, parses the remaining words with that kind's options and
 * checks how many positional words there are. Only then does it load the configuration and open
 * the database, and it calls the kind's build function. Each build function checks the card
 * numbers, device numbers and other numeric fields it places against their ranges, and refuses
 * shared card numbers, before handing off to the core builder.
 */
#include "cli/card_arguments.h"
#include "cli/cli_command.h"
#include "core/base/record_limits.h"
#include "core/cards/blacklist_cards.h"
#include "core/cards/clear_card.h"
#include "core/cards/immediate_control_card.h"
#include "core/cards/owner_card.h"
#include "core/cards/property_card.h"
#include "core/cards/setting_card.h"
#include "core/cards/timed_control_card.h"
#include "core/reader/image_text.h"
#include "core/records/card_lookups.h"
#include "core/records/shared_card_numbers.h"

#include <QDate>

namespace corvanta {

namespace {

// Holds references only: the store, configuration and parsed arguments are locals of
// RunEncodeCommand and outlive the build call.
struct EncodeInput {
    const CardStore& db;
    const CardSettings& config;
    const CommandArguments& arguments;
};

// One row per encode kind. Its option lists are what ParseCommandArguments accepts after the
// kind's name, and minPositional..maxPositional bounds the positional words, with a maxPositional
// of -1 meaning no upper bound.
struct CardKind {
    QString name;
    QString synopsis;
    QStringList valueOptions;
    QStringList flagOptions;
    int minPositional;
    int maxPositional;
    CardImage (*build)(const EncodeInput& input);
};

// These are the largest values a one-byte field and a two-byte field can hold.
constexpr int kLastByte = 255;
constexpr int kLastUseCount = 65535;

void checkOwnerCardNo(const QString& cardNo) {
    FieldNumber(cardNo, kFirstOwnerCardNo, kLastOwnerCardNo, QStringLiteral("owner card number"));
}

void checkPropertyCardNo(const QString& cardNo) {
    FieldNumber(cardNo, kFirstPropertyCardNo, kLastPropertyCardNo,
                QStringLiteral("property card number"));
}

// FF on a card means "no building", so the tool takes the desk's device numbers only.
void checkDeviceNo(const QString& deviceNo, const QString& building) {
    FieldNumber(deviceNo, kFirstDeviceNo, kLastDeviceNo,
                QStringLiteral("device number of %1").arg(building));
}

// What the owner's row puts on the card must fit there as well.
void checkOwnerRecord(const OwnerCardInputs& inputs) {
    const OwnerRecord& owner = inputs.owner;
    checkOwnerCardNo(owner.cardNo);
    // When the limit type's first character is '1', the uses field must read as 0..65535.
    if (owner.limitType.startsWith(u'1'))
        FieldNumber(owner.uses, 0, kLastUseCount, QStringLiteral("number of uses"));
    if (owner.limitType.mid(1, 1) == u"1") {
        // The year is checked only when the expiry reads as yyyy/M/d; for example, 2105/1/5 is
        // refused for the year 2105.
        const QDate date = QDate::fromString(owner.expiry, QStringLiteral("yyyy/M/d"));
        if (date.isValid() && (date.year() < kFirstCardYear || date.year() > kLastCardYear))
            throw CliFailure{QStringLiteral("expiry year %1 is not in %2..%3")
                                 .arg(date.year())
                                 .arg(kFirstCardYear)
                                 .arg(kLastCardYear),
                             kExitBadData};
    }
    // Empty device slots are skipped, and a filled slot's error message names its building.
    for (int slot = 0; slot < kBuildingSlots; ++slot)
        if (!inputs.devices[slot].isEmpty())
            checkDeviceNo(inputs.devices[slot], owner.buildings[slot]);
}

CardImage owner(const EncodeInput& in) {
    // positional[0] exists because this kind requires exactly one positional word. The number is
    // range-checked before any database lookup.
    checkOwnerCardNo(in.arguments.positional[0]);
    refuseSharedOwnerCardNumber(in.db, in.arguments.positional[0]);
    const OwnerCardInputs inputs = LoadOwnerCardInputs(in.db, in.arguments.positional[0]);
    checkOwnerRecord(inputs);
    return BuildOwnerImage(in.config, inputs);
}

CardImage property(const EncodeInput& in) {
    checkPropertyCardNo(in.arguments.positional[0]);
    refuseSharedPropertyCardNumber(in.db, in.arguments.positional[0]);
    return BuildPropertyImage(in.config, in.arguments.positional[0]);
}

CardImage setting(const EncodeInput& in) {
    const auto clock = in.arguments.values.value(QStringLiteral("--clock"));
    const DeviceRecord device = LoadDeviceRecord(in.db, in.arguments.positional[0]);
    checkDeviceNo(device.number, device.name);
    for (const QString& seconds : {device.manualResponse, device.automaticResponse,
                                   device.actionResponse, device.visitorWait})
        FieldNumber(seconds, 0, kLastByte, QStringLiteral("response time of %1").arg(device.name));
    // Without --clock the value is a null string, so no clock goes on the card; a given clock must
    // pass ParseClock.
    return BuildSettingImage(in.config, device,
                             clock.isNull() ? std::nullopt : std::optional(ParseClock(clock)));
}

CardImage clear(const EncodeInput& in) {
    const auto items = in.arguments.values.value(QStringLiteral("--items"));
    // Without --items every box stays unticked.
    return BuildClearImage(in.config, items.isNull() ? ClearCardItems{} : ParseClearItems(items));
}

CardImage immediate(const EncodeInput& in) {
    const auto open = in.arguments.values.value(QStringLiteral("--open"));
    return BuildImmediateControlImage(
        in.config, {open.isNull() ? FloorTicks{} : ParseFloors(open),
                    in.arguments.flags.contains(QStringLiteral("--main-relay"))});
}

CardImage timed(const EncodeInput& in) {
    const CommandArguments& a = in.arguments;
    const bool set = a.flags.contains(QStringLiteral("--set"));
    const bool release = a.flags.contains(QStringLiteral("--release"));
    // The two flags exclude each other; with neither, the mode stays NotChosen.
    if (set && release)
        throw CliFailure{QStringLiteral("choose one of --set and --release"), kExitUsage};
    TimedControlState state;
    state.mode = set       ? TimedControlState::Mode::Set
                 : release ? TimedControlState::Mode::Release
                           : TimedControlState::Mode::NotChosen;
    if (a.values.contains(QStringLiteral("--days")))
        state.weekdays = ParseDays(a.values.value(QStringLiteral("--days")));
    // Without --start or --end, value() falls back to the state's own default times.
    state.startTime = a.values.value(QStringLiteral("--start"), state.startTime);
    state.endTime = a.values.value(QStringLiteral("--end"), state.endTime);
    if (a.values.contains(QStringLiteral("--floors")))
        state.floors = ParseFloors(a.values.value(QStringLiteral("--floors")));
    return BuildTimedControlImage(in.config, state);
}

CardImage ownerBlacklist(const EncodeInput& in) {
    const QStringList& words = in.arguments.positional;
    // The first word is the device number and the rest are owner card numbers. words.first()
    // exists because this kind's minimum is one word.
    FieldNumber(words.first(), kFirstDeviceNo, kLastDeviceNo, QStringLiteral("device number"));
    for (const QString& cardNo : words.mid(1))
        checkOwnerCardNo(cardNo);
    return BuildOwnerBlacklistImage(in.config, words.first(), words.mid(1));
}

CardImage propertyBlacklist(const EncodeInput& in) {
    // An empty list is accepted, since this kind's minimum is zero words.
    for (const QString& cardNo : in.arguments.positional)
        checkPropertyCardNo(cardNo);
    return BuildPropertyBlacklistImage(in.config, in.arguments.positional);
}

const QList<CardKind>& cardKinds() {
    static const QList<CardKind> kinds{
        {"owner", "owner CARDNO", {}, {}, 1, 1, owner},
        {"property", "property CARDNO", {}, {}, 1, 1, property},
        {"setting",
         "setting BUILDING [--clock \"YYYY/MM/DD HH:MM:SS\"]",
         {"--clock"},
         {},
         1,
         1,
         setting},
        {"clear", "clear [--items 1,2,3,4,5]", {"--items"}, {}, 0, 0, clear},
        {"immediate",
         "immediate [--open FLOORS] [--main-relay]",
         {"--open"},
         {"--main-relay"},
         0,
         0,
         immediate},
        {"timed",
         "timed (--set|--release) [--days mon,tue,...] [--start HH:MM:SS] [--end HH:MM:SS] "
         "[--floors FLOORS]",
         {"--days", "--start", "--end", "--floors"},
         {"--set", "--release"},
         0,
         0,
         timed},
        {"owner-blacklist", "owner-blacklist DEVICENO [CARDNO...]", {}, {}, 1, -1, ownerBlacklist},
        {"property-blacklist", "property-blacklist [CARDNO...]", {}, {}, 0, -1, propertyBlacklist},
    };
    return kinds;
}

QString usage() {
    QStringList names;
    for (const CardKind& kind : cardKinds())
        names << kind.name;
    return QStringLiteral("encode needs a card kind: ") + names.join(QStringLiteral(", "));
}

} // namespace

// Prints the twelve slots of a card's image in encoder order, as the make
// command hands them to the write; nothing when the card cannot be made.
int RunEncodeCommand(const CliContext& context, const QStringList& arguments) {
    const auto kind = std::find_if(cardKinds().begin(), cardKinds().end(), [&](const CardKind& k) {
        // Empty arguments match no kind, so the command falls through to the message listing every
        // kind name.
        return !arguments.isEmpty() && k.name == arguments.first();
    });
    if (kind == cardKinds().end())
        throw CliFailure{usage(), kExitUsage};
    const CommandArguments parsed =
        ParseCommandArguments(arguments.mid(1), kind->valueOptions, kind->flagOptions);
    const int count = int(parsed.positional.size());
    // A kind with maxPositional -1 skips the upper check; "owner 5 6", for example, is refused
    // with the owner synopsis.
    if (count < kind->minPositional || (kind->maxPositional >= 0 && count > kind->maxPositional))
        throw CliFailure{QStringLiteral("usage: encode ") + kind->synopsis, kExitUsage};

    const CardSettings config = LoadCardConfig(context);
    // The community number from the configuration must fit a two-byte field before any image is
    // built.
    FieldNumber(config.communityNumber, 0, 65535, QStringLiteral("community number"));
    const CardStore db(context.databasePath, MissingFile::Refuse);
    context.out << ImageToText(kind->build({db, config, parsed}));
    return 0;
}

} // namespace corvanta
