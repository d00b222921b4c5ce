#pragma once

#include <QString>

namespace corvanta {

// The card commands, each with its own wording of the transfer results.
enum class CardCommand {
    SettingCard,
    OwnerCard,
    PropertyCard,
    BlacklistCard,
    ClearCard,
    ImmediateControlCard,
    TimedControlCard,
    CopyCardWrite,
    ReadCard,
    CopyCardRead,
};

// What a command says for each transfer result, and the caption of its box.
// The read tool writes its texts as lines instead of showing a box; the copy
// tool's read step follows a success with its prompt for the target card.
struct CardMessages {
    QString ok;
    QString portNotOpened;
    QString noCard;
    QString blockFailed;
    QString caption;
};

const CardMessages& MessagesOf(CardCommand command);

// Every command's text for a card that was written but does not read back as
// written.
inline const QString kWriteCheckFailedMessage = QStringLiteral("写卡校验失败，请重新制卡！");

// The text of a transfer result (TransferOk, PortNotOpened, NoCard, BlockFailed)
// for the command; the block-failed text for any other non-zero code.
QString MessageFor(CardCommand command, int result);

} // namespace corvanta
