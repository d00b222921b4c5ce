/*
 * A two-page modal window for adding an owner. Page one takes the owner's details and checks the
 * card number before page two opens. Page two lists the chosen buildings with their floors. The
 * shared picker's buildingChosen signal feeds placeBuilding, which keeps m_slots and the list in
 * step. save reads page one, attaches m_slots, stores the owner through saveOwner and addOwner,
 * then emits ownerAdded. Each real opening starts again from a suggested card number, an empty
 * list and page one.
 */
#include "gui/owners/add_owner_dialog.h"

#include "core/records/owner_rules.h"
#include "gui/owners/choose_device_dialog.h"
#include "gui/owners/owner_building_list.h"
#include "gui/owners/owner_info_page.h"
#include "gui/owners/save_owner.h"
#include "gui/widgets/hint_line_edit.h"
#include "gui/widgets/store_guard.h"
#include "gui/widgets/tab_widgets.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace corvanta {

AddOwnerDialog::AddOwnerDialog(CardStore& db, ChooseDeviceDialog* picker, QWidget* parent)
    : QDialog(parent), m_db(db), m_picker(picker) {
    setObjectName(QStringLiteral("TAyzinfoForm"));
    setWindowTitle(QStringLiteral("添加业主信息"));
    setModal(true);

    auto* infoPage = new QWidget(this);
    m_info = new OwnerInfoPage(
        {QStringLiteral("基本信息"), QStringLiteral("* 业主卡号："), cardNoPlaceholder()},
        infoPage);
    // Sends the use-count field's events through eventFilter below, so a click there clears a
    // card-number hint that is still showing.
    m_info->useCountField()->installEventFilter(this);
    auto* infoButtons = new QHBoxLayout;
    infoButtons->addStretch();
    QPushButton* nextButton =
        makeButton(infoPage, QStringLiteral("nextButton"), QStringLiteral("下一步"));
    infoButtons->addWidget(nextButton);
    QPushButton* cancelButton =
        makeButton(infoPage, QStringLiteral("cancelButton"), QStringLiteral("取消"));
    infoButtons->addWidget(cancelButton);
    auto* infoLayout = new QVBoxLayout(infoPage);
    infoLayout->addWidget(m_info);
    infoLayout->addLayout(infoButtons);
    connect(nextButton, &QPushButton::clicked, this, &AddOwnerDialog::next);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(infoPage);
    m_pages->addWidget(makeFloorsPage());
    (new QVBoxLayout(this))->addWidget(m_pages);

    // The picker is passed in rather than owned, and its chosen building comes back through this
    // signal rather than as a return value.
    connect(m_picker, &BuildingPicker::buildingChosen, this, &AddOwnerDialog::placeBuilding);
}

QWidget* AddOwnerDialog::makeFloorsPage() {
    auto* page = new QWidget(this);
    auto* panel = new QGroupBox(QStringLiteral("业主可用楼宇及楼层"), page);
    m_buildings = makeOwnerBuildingList(panel);
    (new QVBoxLayout(panel))->addWidget(m_buildings);

    auto* buttons = new QHBoxLayout;
    // The command is taken as auto so that member functions, QDialog::reject and the back lambda
    // can all be wired the same way.
    const auto addCommand = [&](const QString& objectName, const QString& caption, auto command) {
        QPushButton* button = makeButton(page, objectName, caption);
        connect(button, &QPushButton::clicked, this, command);
        buttons->addWidget(button);
    };
    addCommand(QStringLiteral("addBuildingButton"), QStringLiteral("添加楼宇"),
               &AddOwnerDialog::addBuilding);
    addCommand(QStringLiteral("deleteBuildingButton"), QStringLiteral("删除楼宇"),
               &AddOwnerDialog::deleteBuilding);
    addCommand(QStringLiteral("saveButton"), QStringLiteral("保存"), &AddOwnerDialog::save);
    addCommand(QStringLiteral("floorsCancelButton"), QStringLiteral("取消"), &QDialog::reject);
    // Going back only switches pages, so the buildings already placed stay in the list and in
    // m_slots.
    addCommand(QStringLiteral("backButton"), QStringLiteral("上一步"),
               [this] { m_pages->setCurrentIndex(0); });

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(panel, 1);
    layout->addLayout(buttons);
    return page;
}

void AddOwnerDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only an opening resets the window; coming back from minimised keeps what is typed.
    if (event->spontaneous())
        return;
    QString suggestion;
    // The guard's result is ignored: if the store call fails, suggestion stays empty and the page
    // still resets, just without a suggested card number.
    guardStore(this, [&] { suggestion = suggestOwnerCardNo(m_db); });
    m_info->startNewOwner(suggestion);
    // The list and m_slots are cleared together; placeBuilding and deleteBuilding rely on each
    // list entry having a matching slot.
    m_buildings->clear();
    m_slots.clear();
    m_pages->setCurrentIndex(0);
}

// A press in the use-count field clears the card-number hint too.
bool AddOwnerDialog::eventFilter(QObject* watched, QEvent* event) {
    HintLineEdit* cardNo = m_info->cardNoField();
    if (event->type() == QEvent::MouseButtonPress && cardNo->holdsHint())
        cardNo->clear();
    return QDialog::eventFilter(watched, event);
}

void AddOwnerDialog::next() {
    CardNoCheck check = CardNoCheck::Ok;
    // A failed store call ends here, and the window stays on page one.
    if (!guardStore(this, [&] { check = checkNewCardNo(m_db, m_info->cardNoField()->text()); }))
        return;
    if (check != CardNoCheck::Ok) {
        MessageBox::warning(this, cardNoWarning(check));
        return;
    }
    m_pages->setCurrentIndex(1);
}

void AddOwnerDialog::addBuilding() {
    m_picker->openForOwner(this, m_buildings);
}

void AddOwnerDialog::placeBuilding(const QString& name, const QString& floors) {
    // The list gets an entry only when place reports success, so the list never shows a building
    // that has no slot.
    if (m_slots.place(name, floors))
        addBuildingEntry(m_buildings, name, floors);
}

void AddOwnerDialog::deleteBuilding() {
    const QList<QListWidgetItem*> selected = m_buildings->selectedItems();
    if (selected.isEmpty())
        return;
    // An unknown name gives a negative slot; the list entry is still removed, so the list and the
    // slots cannot drift apart by one entry.
    const int slot = m_slots.slotOf(selected.first()->text());
    if (slot >= 0)
        m_slots.clearSlot(slot);
    delete selected.first();
}

void AddOwnerDialog::save() {
    OwnerFields owner;
    m_info->readInto(owner);
    // The owner record gets the whole working set of slots, including any cleared by
    // deleteBuilding.
    owner.buildings = m_slots;
    // On a refused or failed save the window stays open with everything typed, so the user can
    // correct it and retry.
    if (!saveOwner(this, [&] { return addOwner(m_db, owner); }))
        return;
    // The entry follows the signal's order of card number, name and address, read from the owner
    // just saved.
    emit ownerAdded({owner.cardNo, owner.name, owner.address});
    MessageBox::notice(this, QStringLiteral("保存业主信息成功!"));
    accept();
}

} // namespace corvanta
