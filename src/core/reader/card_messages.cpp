/*
 * Holds, for each card command, the texts shown for each transfer result and the caption of its
 * box. The table is a function-local static built on the first call. MessagesOf looks a command up
 * in it, and MessageFor picks one of that command's texts from a transfer result code.
 */
#include "core/reader/card_messages.h"

#include "core/reader/card_transfer.h"

#include <QHash>

namespace corvanta {

namespace {

const QHash<CardCommand, CardMessages>& table() {
    // The texts shared between rows are function statics declared before rows, so they are already
    // built when rows copies them.
    static const QString noReader = QStringLiteral("未检测到读写器!");
    static const QString noValidCard = QStringLiteral("未检测到有效IC卡！");
    static const QString comNotOpened = QStringLiteral("计算机COM口未能打开!");
    static const QString noIcCard = QStringLiteral("没有检测到IC卡！");
    static const QString wrongPort = QStringLiteral("警告：串口号有误,请检查!");
    static const QString readNoCard = QStringLiteral("提示：未检测到IC卡！");
    static const QString readFailed = QStringLiteral("错误：读取IC信息失败！");
    static const QString making = QStringLiteral("制卡提示");
    static const QString notice = QStringLiteral("提示");
    // Every CardCommand value needs a row here, because MessagesOf dereferences the lookup without
    // checking it.
    static const QHash<CardCommand, CardMessages> rows{
        {CardCommand::SettingCard,
         {QStringLiteral("设置卡制作成功！"), noReader, noValidCard,
          QStringLiteral("设置卡信息写入失败！"), making}},
        {CardCommand::OwnerCard,
         {QStringLiteral("业主卡制作成功！"), noReader, noValidCard,
          QStringLiteral("业主信息写入失败！"), making}},
        // Named after the property card's data, as the owner card names the owner's.
        {CardCommand::PropertyCard,
         {QStringLiteral("物业卡制作成功！"), noReader, noValidCard,
          QStringLiteral("物业卡信息写入失败！"), making}},
        {CardCommand::BlacklistCard,
         {QStringLiteral("黑名单制作成功！"), comNotOpened, noIcCard,
          QStringLiteral("数据写入失败！"), notice}},
        {CardCommand::ClearCard,
         {QStringLiteral("清零卡制作成功！"), comNotOpened, noIcCard,
          QStringLiteral("数据写入失败！"), notice}},
        {CardCommand::ImmediateControlCard,
         {QStringLiteral("楼层立即管控卡制作成功！"), noReader, noValidCard,
          QStringLiteral("信息写入失败！"), making}},
        {CardCommand::TimedControlCard,
         {QStringLiteral("楼层定时管控卡制作成功！"), noReader, noValidCard,
          QStringLiteral("信息写入失败！"), making}},
        {CardCommand::CopyCardWrite,
         {QStringLiteral("复制卡信息成功！"), noReader, noValidCard,
          QStringLiteral("IC卡信息写入失败！"), making}},
        {CardCommand::ReadCard,
         {QStringLiteral("读卡信息成功！"), wrongPort, readNoCard, readFailed, QString()}},
        {CardCommand::CopyCardRead,
         {QStringLiteral("读卡信息成功,确认目标卡已放到读写器上后\r单击\"确定\"按钮"), wrongPort,
          readNoCard, readFailed, QStringLiteral("信息提示")}},
    };
    return rows;
}

} // namespace

const CardMessages& MessagesOf(CardCommand command) {
    // find is used instead of value() so that a reference into the static table is returned.
    return *table().find(command);
}

QString MessageFor(CardCommand command, int result) {
    const CardMessages& messages = MessagesOf(command);
    switch (result) {
    case TransferOk:
        return messages.ok;
    case PortNotOpened:
        return messages.portNotOpened;
    case NoCard:
        return messages.noCard;
    // Any code not named above falls here. For example, MessageFor(ReadCard, 4) gives the
    // read-failed text, and so does an unnamed code such as 3.
    default:
        return messages.blockFailed;
    }
}

} // namespace corvanta
