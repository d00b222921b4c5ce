#pragma once

#include "core/desk/reader_port_folder.h"
#include "core/reader/card_image.h"
#include "gui/card_runner/card_runner.h"
#include "gui/main_window/record_windows.h"
#include "mifare_card.h"
#include "support/card_wait.h"
#include "support/main_window_fixture.h"
#include "support/reader_sim_process.h"
#include "support/record_window.h"
#include "support/shown_boxes.h"

#include <QListWidget>
#include <QProgressBar>
#include <QTabWidget>

namespace corvanta::test {

// The check bytes a fifth sector gets from the simulator's card serial
// 1A2B3C4D.
inline const QString kSerialCheckBlock = QStringLiteral("0E402D") + QString(26, u'F');

// The desk over a fresh database whose reader is reader-sim on COM3, the card
// kept in card.mfd beside the database.
class CardDesk : public MainWindowFixture {
public:
    explicit CardDesk(const QString& firstSector = QStringLiteral("1"),
                      const QString& lastSector = QStringLiteral("4")) {
        db().update(
            "config", "id", "1",
            {{"xqno", "258"}, {"ComPort", "COM3"}, {"sSec", firstSector}, {"eSec", lastSector}});
        corvanta::addDevice(db(), addedDeviceRow("12", "B栋"));
        corvanta::addOwner(db(), "1234",
                           {{"姓名", "张三"},
                            {"限制类型", "11"},
                            {"有效次数", "100"},
                            {"有效日期", "2024/03/15"},
                            {"时段标志", "1"},
                            {"星期限制", "0011111"},
                            {"起始时间", "08:30:00"},
                            {"截止时间", "17:00:00"},
                            {"kzqname2", "B栋"},
                            {"lc2", "1011"}});
        ReaderPortFolder = path(QStringLiteral("ports"));
        show();
        createRecordWindows(db(), form.get());
        QObject::connect(child<QProgressBar>(QStringLiteral("infoGauge1")),
                         &QProgressBar::valueChanged, [this](int value) { gaugeValues << value; });
    }

    QString path(const QString& name) const { return dir() + QLatin1Char('/') + name; }
    QString cardPath() const { return path(QStringLiteral("card.mfd")); }

    std::unique_ptr<ReaderSimProcess> startReader(const QStringList& arguments = {},
                                                  const QString& card = {}) {
        auto sim = std::make_unique<ReaderSimProcess>(
            path(QStringLiteral("ports")), 3, card.isEmpty() ? cardPath() : card, arguments);
        return sim->isReady() ? std::move(sim) : nullptr;
    }

    CardRunner& runner() const { return form->cardRunner(); }

    // Clicks a card command's button and waits until its transfer is over.
    bool run(const QString& button) {
        click(button);
        return waitForTheCard(runner());
    }

    // The boxes shown since the last look, each as "caption | text".
    static QStringList takeBoxes() { return takeShownBoxes(QStringLiteral(" | ")); }

    // Clicks a check box or radio button on its indicator, where a click
    // lands however wide the layout makes the box.
    void tickBox(const QString& name) const {
        auto* box = child<QAbstractButton>(name);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }

    void tick(const QString& list, int box, bool on = true) const {
        child<QListWidget>(list)->item(box)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }

    // Brings a tab (and an inner page of it) to the front, as the operator
    // does before using its controls.
    void showTab(int tab, const QString& pages = {}, int page = 0) const {
        form->tabs()->setCurrentIndex(tab);
        if (!pages.isEmpty())
            child<QTabWidget>(pages)->setCurrentIndex(page);
        QCoreApplication::processEvents(); // lays the page out, so clicks land on their boxes
    }

    // Every value the gauge took, in order.
    QList<int> gaugeValues;

    int gauge() const { return child<QProgressBar>(QStringLiteral("infoGauge1"))->value(); }
};

inline QByteArray cardDump(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The blocks of the card from firstSector on, one text per image slot: the
// data blocks of each sector of the range in order.
inline QStringList cardSlots(const QString& path, int firstSector, int lastSector) {
    QStringList blocks;
    const std::optional<readersim::MifareCard> card = readersim::MifareCard::load(path);
    if (!card)
        return blocks;
    for (int sector = firstSector; sector <= lastSector; ++sector)
        for (int j = 0; j < 3; ++j)
            blocks << QString::fromLatin1(card->block(4 * sector + j).toHex().toUpper());
    return blocks;
}

// What the card must hold after the image was written over sectors
// firstSector..lastSector: the encoder's blocks with the first two bytes
// exchanged, and in a fifth sector two blocks of FF and the serial check bytes.
inline QStringList expectedSlots(const CardImage& image, int sectors) {
    QStringList blocks;
    for (int slot = 0; slot < 3 * sectors; ++slot) {
        if (slot < kEncodedSlots)
            blocks << image[slot].leftJustified(kBlockDigits, u'0').left(kBlockDigits);
        else
            blocks << (slot == 14 ? kSerialCheckBlock : QString(kBlockDigits, u'F'));
    }
    blocks[0] = blocks[0].mid(2, 2) + blocks[0].left(2) + blocks[0].mid(4);
    return blocks;
}

// A card dump holding image as a write over sectors 1 to `sectors` leaves it.
inline bool writeCardDump(const QString& path, const CardImage& image, int sectors = 4) {
    readersim::MifareCard card = readersim::MifareCard::blank(QByteArray::fromHex("1A2B3C4D"));
    const QStringList blocks = expectedSlots(image, sectors);
    for (int slot = 0; slot < blocks.size(); ++slot)
        card.setBlock(4 * (1 + slot / 3) + slot % 3, QByteArray::fromHex(blocks[slot].toLatin1()));
    return card.save(path);
}

} // namespace corvanta::test
