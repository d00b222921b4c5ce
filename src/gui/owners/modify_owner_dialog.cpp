/*
 * A modal editor for one existing owner, chosen with setCardNo. Each real opening reloads that
 * owner and tells the row watch which row is open. The floors tab keeps two copies of the building
 * slots: m_current holds the edits, and m_loaded holds the slots as read at opening. The picker
 * adds buildings through buildingChosen. FloorEditorDialog edits one slot, and its result comes
 * back through finished into floorsEdited. save writes through the row watch and modifyOwner and
 * deals with conflicts from other desks.
 */
#include "gui/owners/modify_owner_dialog.h"

#include "core/records/owner_rules.h"
#include "gui/owners/add_building_floors_dialog.h"
#include "gui/owners/floor_editor_dialog.h"
#include "gui/owners/owner_building_list.h"
#include "gui/owners/owner_info_page.h"
#include "gui/owners/save_owner.h"
#include "gui/widgets/hint_line_edit.h"
#include "gui/widgets/opened_row_watch.h"
#include "gui/widgets/other_desk_boxes.h"
#include "gui/widgets/store_guard.h"
#include "gui/widgets/tab_widgets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

namespace corvanta {

namespace {

// The owner's stored columns as this window captions them.
QString ownerFieldCaption(const QString& column) {
    // The map is built once; later calls only look names up in it.
    static const QMap<QString, QString> captions{
        {owner_columns::kName, QStringLiteral("业主姓名")},
        {owner_columns::kTel, QStringLiteral("业主电话")},
        {owner_columns::kAddress, QStringLiteral("业主地址")},
        {owner_columns::kInService, QStringLiteral("黑名单")},
        {owner_columns::kLimitType, QStringLiteral("次数限制/有效期限制")},
        {owner_columns::kUses, QStringLiteral("有效次数")},
        {owner_columns::kExpiry, QStringLiteral("有效期至")},
        {owner_columns::kWindowFlag, QStringLiteral("星期和时段设置")},
        {owner_columns::kWeekMask, QStringLiteral("星期限制")},
        {owner_columns::kStartTime, QStringLiteral("起始时间")},
        {owner_columns::kEndTime, QStringLiteral("截止时间")},
        {owner_columns::kRemark, QStringLiteral("备注信息")},
    };
    // Fixed columns are matched first; the numbered building and floors columns are checked next,
    // slot by slot.
    if (const auto caption = captions.constFind(column); caption != captions.cend())
        return *caption;
    for (int slot = 0; slot < kBuildingSlots; ++slot) {
        if (column == owner_columns::building(slot))
            return QStringLiteral("业主可用楼宇（第%1个）").arg(slot + 1);
        if (column == owner_columns::floors(slot))
            return QStringLiteral("楼层设置（第%1个楼宇）").arg(slot + 1);
    }
    // An unknown column is returned under its stored name instead of being dropped.
    return column;
}

} // namespace

ModifyOwnerDialog::ModifyOwnerDialog(CardStore& db, AddBuildingFloorsDialog* picker,
                                     FloorEditorDialog* floorEditor, QWidget* parent)
    : QDialog(parent), m_db(db), m_picker(picker), m_floorEditor(floorEditor) {
    setObjectName(QStringLiteral("TModifyzinfoForm"));
    setWindowTitle(QStringLiteral("修改业主信息"));
    setModal(true);

    // The tabs above the page they show, in Tab's order too.
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("modifyOwnerTabs"));
    m_info = new OwnerInfoPage(
        {QStringLiteral("详细信息"), QStringLiteral("业主卡号："), QString()}, this);
    // The card number is only displayed; save writes the row under m_openedCardNo, not under
    // anything typed here.
    showAsReadOnly(m_info->cardNoField());
    m_tabs->addTab(m_info, QStringLiteral("业主信息"));
    m_tabs->addTab(makeFloorsTab(), QStringLiteral("楼层设置"));

    QPushButton* saveButton =
        makeButton(this, QStringLiteral("saveButton"), QStringLiteral("保存"));
    QPushButton* cancelButton =
        makeButton(this, QStringLiteral("cancelButton"), QStringLiteral("取消"));
    connect(saveButton, &QPushButton::clicked, this, &ModifyOwnerDialog::save);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    QHBoxLayout* buttons = makeButtonRow({saveButton, cancelButton});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
    // The watch is given a check that the owner can still be loaded from the store.
    m_rowWatch = new OpenedRowWatch(
        db, owner_columns::kTable,
        [&db](const QString& cardNo) { return loadOwner(db, cardNo).has_value(); }, this);

    connect(m_picker, &BuildingPicker::buildingChosen, this, &ModifyOwnerDialog::placeBuilding);
    // The floor editor is opened with open() and does not block, so its result arrives here
    // through finished.
    connect(m_floorEditor, &QDialog::finished, this,
            [this](int result) { floorsEdited(result == QDialog::Accepted); });
}

QWidget* ModifyOwnerDialog::makeFloorsTab() {
    auto* page = new QWidget(this);
    auto* panel = new QGroupBox(QStringLiteral("业主可用楼宇"), page);
    m_buildings = makeOwnerBuildingList(panel);
    (new QVBoxLayout(panel))->addWidget(m_buildings);

    auto* buttons = new QVBoxLayout;
    const auto addCommand = [&](const QString& objectName, const QString& caption,
                                void (ModifyOwnerDialog::*command)()) {
        QPushButton* button = makeButton(page, objectName, caption);
        connect(button, &QPushButton::clicked, this, command);
        buttons->addWidget(button);
    };
    addCommand(QStringLiteral("addFloorsButton"), QStringLiteral("添加楼层"),
               &ModifyOwnerDialog::addBuilding);
    addCommand(QStringLiteral("modifyFloorsButton"), QStringLiteral("修改楼层"),
               &ModifyOwnerDialog::editFloors);
    addCommand(QStringLiteral("deleteFloorsButton"), QStringLiteral("删除楼层"),
               &ModifyOwnerDialog::deleteBuilding);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(panel, 1);
    layout->addLayout(buttons);
    return page;
}

void ModifyOwnerDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only an opening resets the window; coming back from minimised keeps what is typed.
    if (event->spontaneous())
        return;
    m_tabs->setCurrentIndex(0);
    load();
}

void ModifyOwnerDialog::load() {
    // All state from the last opening is cleared first. A failed or empty load then leaves nothing
    // behind, and the empty m_openedCardNo makes save report NotFound.
    m_editedSlot = -1;
    m_current.clear();
    m_loaded.clear();
    m_buildings->clear();
    m_openedCardNo.clear();
    m_opened.reset();
    m_info->showOwner(OwnerFields{});
    std::optional<OwnerFields> owner;
    if (!guardStore(this, [&] {
            m_rowWatch->opening(m_cardNo.trimmed());
            owner = loadOwner(m_db, m_cardNo);
        }))
        return;
    if (!owner) {
        // Deleted meanwhile, by another desk perhaps: nothing here to change.
        MessageBox::warning(this, QStringLiteral("未找到该业主信息，可能已被删除!"));
        // The reject is queued, so it runs after this show event has finished rather than in the
        // middle of it.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    m_openedCardNo = owner->cardNo;
    m_opened = owner->opened;
    // Each field that showOwner could not read gets its own warning, naming that field.
    const QStringList unreadable = m_info->showOwner(*owner);
    for (const QString& field : unreadable)
        MessageBox::warning(
            this, QStringLiteral("存储的%1无法识别，已显示默认值，请核对后保存!").arg(field));
    // Both copies come from the same read; m_loaded is the baseline that a cancelled floor edit
    // falls back to.
    m_current = owner->buildings;
    m_loaded = owner->buildings;
    // Entries are added in slot order, and empty slots are skipped.
    for (int slot = 0; slot < kBuildingSlots; ++slot)
        if (!m_current.names[slot].isEmpty())
            addBuildingEntry(m_buildings, m_current.names[slot], m_current.floors[slot]);
}

QString ModifyOwnerDialog::selectedBuilding() const {
    const QList<QListWidgetItem*> selected = m_buildings->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void ModifyOwnerDialog::addBuilding() {
    m_picker->openForOwner(this, m_buildings);
}

void ModifyOwnerDialog::placeBuilding(const QString& name, const QString& floors) {
    if (m_current.place(name, floors))
        addBuildingEntry(m_buildings, name, floors);
}

void ModifyOwnerDialog::editFloors() {
    if (m_buildings->selectedItems().isEmpty()) {
        MessageBox::notice(this, QStringLiteral("请选中一个单元!"));
        return;
    }
    // A selected name with no slot opens nothing, and m_editedSlot stays negative.
    m_editedSlot = m_current.slotOf(selectedBuilding());
    if (m_editedSlot < 0)
        return;
    // The slot is remembered in m_editedSlot until the editor finishes; only that slot is changed.
    m_floorEditor->setFloors(m_current.floors[m_editedSlot]);
    m_floorEditor->open();
}

// "取消" goes back to the floors read when this window opened. A building
// added since then had no floors at opening: its chosen floors stay, so a
// cancelled edit never leaves it with none.
void ModifyOwnerDialog::floorsEdited(bool set) {
    // A finished signal with no edit pending does nothing, for example after load has reset
    // m_editedSlot.
    if (m_editedSlot < 0)
        return;
    // std::exchange reads the slot and resets it in one step, so a second finished signal cannot
    // apply the edit again.
    const int slot = std::exchange(m_editedSlot, -1);
    if (set)
        m_current.floors[slot] = m_floorEditor->floors();
    else if (m_loaded.names[slot] == m_current.names[slot])
        m_current.floors[slot] = m_loaded.floors[slot];
    // The list entry is found by name, and its floor subtitle is refreshed.
    showBuildingFloors(m_buildings, m_current.names[slot], m_current.floors[slot]);
}

void ModifyOwnerDialog::deleteBuilding() {
    const QList<QListWidgetItem*> selected = m_buildings->selectedItems();
    if (selected.isEmpty())
        return;
    if (!MessageBox::confirm(this, QStringLiteral("提示"),
                             QStringLiteral("确认要删除选中的楼宇信息吗?")))
        return;
    // As in the add window, the entry is removed even when no slot matches its name.
    const int slot = m_current.slotOf(selected.first()->text());
    if (slot >= 0)
        m_current.clearSlot(slot);
    delete selected.first();
}

void ModifyOwnerDialog::save() {
    OwnerFields owner;
    m_info->readInto(owner);
    // The row written is the one that was opened, whatever the info page shows.
    owner.cardNo = m_openedCardNo;
    owner.buildings = m_current;
    owner.opened = m_opened;
    OtherDeskEdits edits;
    // An opening that found no owner has no row to write.
    const auto store = [&] {
        if (m_openedCardNo.isEmpty())
            return OwnerSave::NotFound;
        // A save refused after a restore has told why already.
        OwnerSave outcome = OwnerSave::Conflict;
        m_rowWatch->unlessRestored([&] { outcome = modifyOwner(m_db, owner, &edits); },
                                   [this] { load(); });
        return outcome;
    };
    if (!saveOwner(this, store)) {
        // Conflicts with other desks are reported, and the window reloads only when
        // refuseForOtherDesk says it should.
        if (!edits.conflicts.isEmpty() && refuseForOtherDesk(this, edits, ownerFieldCaption))
            load();
        return;
    }
    // The success notice is built from edits as well as the fixed text.
    MessageBox::notice(this, savedText(QStringLiteral("修改业主信息成功!"), edits));
    emit ownerModified({owner.cardNo, owner.name, owner.address});
    accept();
}

} // namespace corvanta
