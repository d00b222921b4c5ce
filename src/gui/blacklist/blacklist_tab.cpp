/*
 * Shows the buildings and, for the one chosen, splits its owners into an in-service list and a
 * blacklist that the operator rearranges by ticking and moving entries, then writes a blacklist
 * card from them. Choosing a building reads its owners together with the change-log mark and each
 * owner's shown state. Moving or searching clears m_ownersAsRead, so refreshLists leaves that work
 * alone. Making the card first asks again when other desks have changed the shown owners since the
 * mark. It then hands the card runner an image built from the blacklist and, for after a good
 * write, the storing of both lists' states.
 */
#include "gui/blacklist/blacklist_tab.h"

#include "core/cards/blacklist_cards.h"
#include "core/reader/card_transfer.h"
#include "core/records/blacklist_rules.h"
#include "core/records/list_entries.h"
#include "core/records/other_desk_edits.h"
#include "gui/blacklist/owner_check_list.h"
#include "gui/card_runner/card_runner.h"
#include "gui/widgets/list_place.h"
#include "gui/widgets/other_desk_boxes.h"
#include "gui/widgets/store_guard.h"
#include "gui/widgets/tab_widgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

namespace corvanta {

namespace {

// Gives the group box a layout whose only widget is the new list, so the list fills the box.
OwnerCheckList* makeOwnerCheckList(QWidget* parent, const QString& objectName) {
    auto* list = new OwnerCheckList(objectName, parent);
    (new QVBoxLayout(parent))->addWidget(list);
    return list;
}

// The owners as entries captioned as caption says.
QList<OwnerCheckEntry> captioned(const QList<BlacklistEntry>& owners,
                                 QString (*caption)(const BlacklistEntry&)) {
    // One entry per owner, in the owners' order; callers pass splitCaption for a building's
    // freshly split owners and movedCaption for moved or searched ones.
    QList<OwnerCheckEntry> entries;
    entries.reserve(owners.size());
    for (const BlacklistEntry& owner : owners)
        entries << OwnerCheckEntry{owner, caption(owner)};
    return entries;
}

} // namespace

BlacklistTab::BlacklistTab(CardStore& db, CardRunner& runner, QWidget* parent)
    : QWidget(parent), m_db(db), m_runner(runner) {
    setObjectName(QStringLiteral("blacklistTab"));

    QGroupBox* devicePanel =
        makePanel(this, QStringLiteral("kzqListPanel"), QStringLiteral("设备列表"));
    m_buildings =
        makeReportList(devicePanel, QStringLiteral("spSkinListViewKZQ"), {"设备编号", "楼宇名称"});
    (new QVBoxLayout(devicePanel))->addWidget(m_buildings);
    // The selection changes on the mouse press and the click arrives on release, so buildingChosen
    // and buildingClicked together split each choice once.
    connect(m_buildings, &QTreeWidget::itemSelectionChanged, this, &BlacklistTab::buildingChosen);
    connect(m_buildings, &QTreeWidget::itemClicked, this, &BlacklistTab::buildingClicked);

    QGroupBox* ownerGroup =
        makePanel(this, QStringLiteral("kzqOwnerGroup"), QStringLiteral("业主列表"));
    m_inService = makeOwnerCheckList(ownerGroup, QStringLiteral("KZQYZlist"));
    QGroupBox* blacklistGroup =
        makePanel(this, QStringLiteral("kzqBlacklistGroup"), QStringLiteral("黑名单"));
    m_blacklisted = makeOwnerCheckList(blacklistGroup, QStringLiteral("KZQHMDlist"));

    QPushButton* add =
        makeButton(this, QStringLiteral("addToBlacklistButton"), QStringLiteral("加入黑名单"));
    QPushButton* lift =
        makeButton(this, QStringLiteral("liftBlacklistButton"), QStringLiteral("取消注销状态"));
    m_makeCard =
        makeButton(this, QStringLiteral("makeBlacklistCardButton"), QStringLiteral("制作黑名单卡"));
    connect(add, &QPushButton::clicked, this, &BlacklistTab::addToBlacklist);
    connect(lift, &QPushButton::clicked, this, &BlacklistTab::liftFromBlacklist);
    connect(m_makeCard, &QPushButton::clicked, this, &BlacklistTab::makeBlacklistCard);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(lift);
    buttons->addWidget(m_makeCard);
    buttons->addStretch();

    const SearchPanel search = makeSearchPanel(this, {QStringLiteral("blacklist"),
                                                      QStringLiteral("HMDSearchtj"),
                                                      {"卡号", "姓名", "住址", "设备"},
                                                      QStringLiteral("姓名"),
                                                      QStringLiteral("HMDSearchCon")});
    m_condition = search.condition;
    m_searchText = search.text;
    connect(search.search, &QPushButton::clicked, this, &BlacklistTab::search);
    connect(search.showAll, &QPushButton::clicked, this, &BlacklistTab::showAll);
    // While the card is written the lists it is made from stay as they are.
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_buildings, m_inService, m_blacklisted, add, lift,
                                         m_makeCard, search.search, search.showAll})
        m_runner.addCardControl(control);

    // Tab reads the tab column by column, as the eye does.
    QWidget::setTabOrder(m_buildings, m_condition);
    QWidget::setTabOrder(m_condition, m_searchText);
    QWidget::setTabOrder(m_searchText, search.search);
    QWidget::setTabOrder(search.search, search.showAll);
    QWidget::setTabOrder(search.showAll, m_inService);
    QWidget::setTabOrder(m_inService, add);
    QWidget::setTabOrder(add, lift);
    QWidget::setTabOrder(lift, m_makeCard);
    QWidget::setTabOrder(m_makeCard, m_blacklisted);

    auto* left = new QVBoxLayout;
    left->addWidget(devicePanel, 1);
    left->addWidget(search.panel);
    // Stretch 1 on the three panels shares the spare width equally among them, while the buttons
    // column keeps its natural width.
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(ownerGroup, 1);
    layout->addLayout(buttons);
    layout->addWidget(blacklistGroup, 1);
}

// Forgetting m_justSplit keeps a later click from being matched against an item of the old list.
void BlacklistTab::fillBuildingList() {
    m_inService->owners()->setEntries({});
    m_blacklisted->owners()->setEntries({});
    m_justSplit = nullptr;
    m_ownersAsRead = false;
    fillReportList(m_buildings, deviceEntries(m_db));
}

void BlacklistTab::refreshLists() {
    // Notes where the list stood before the refill so that restore can choose the same building
    // again.
    const ListPlace place(m_buildings);
    // Read before anything clears it: only lists still as read are read again below.
    const bool reread = m_ownersAsRead;
    m_justSplit = nullptr;
    {
        // The building is chosen again by no click: its lists are not split anew.
        const QSignalBlocker quiet(m_buildings);
        fillReportList(m_buildings, deviceEntries(m_db));
        place.restore(m_buildings);
    }
    QTreeWidgetItem* building = selectedBuilding();
    // If the chosen building is gone after the refill, its owner lists are emptied, but only when
    // one had been chosen before.
    if (!building) {
        if (place.hadSelection())
            splitOwnersOf(nullptr);
        return;
    }
    // Moved or searched lists are the operator's work and are kept as they stand.
    if (!reread)
        return;
    // Ticks are carried over by card number because the rows are read anew; an owner whose row
    // moved to the other list or vanished loses its tick.
    const QStringList inServiceTicked = m_inService->owners()->tickedCardNos();
    const QStringList blacklistedTicked = m_blacklisted->owners()->tickedCardNos();
    splitOwnersOf(building);
    m_inService->owners()->tick(inServiceTicked);
    m_blacklisted->owners()->tick(blacklistedTicked);
}

QStringList BlacklistTab::inServiceCardNos() const {
    return m_inService->cardNos();
}

QStringList BlacklistTab::blacklistedCardNos() const {
    return m_blacklisted->cardNos();
}

QTreeWidgetItem* BlacklistTab::selectedBuilding() const {
    // Only the first selected row counts; null when nothing is chosen.
    const QList<QTreeWidgetItem*> selected = m_buildings->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// A click on another building splits it as the press selects it; a click on
// the building already chosen splits it again, discarding the moves.
void BlacklistTab::buildingChosen() {
    // Remembered so that the click ending the same press does not split this building a second
    // time.
    m_justSplit = selectedBuilding();
    splitOwnersOf(m_justSplit);
}

void BlacklistTab::buildingClicked(QTreeWidgetItem* building) {
    // std::exchange clears the mark in every case, so only the one click right after a selection
    // change is skipped; a click on the building already chosen finds null here and splits again.
    if (std::exchange(m_justSplit, nullptr) != building)
        splitOwnersOf(building);
}

void BlacklistTab::splitOwnersOf(QTreeWidgetItem* building) {
    // Every call starts from empty lists and empty shown states, so a failed read leaves nothing
    // of the previous building shown.
    m_inService->owners()->setEntries({});
    m_blacklisted->owners()->setEntries({});
    m_shownStates.clear();
    m_ownersAsRead = false;
    if (!building)
        return;
    // True only if the whole read went through; otherwise the lists stay empty and count as not
    // read.
    m_ownersAsRead = guardStore(this, [&] {
        // The mark is taken before the rows are read, so a change logged between the two is still
        // reported when the card is made.
        m_shownMark = shownMark(m_db);
        const BuildingOwners owners = ownersOfBuilding(m_db, building->text(1));
        m_inService->owners()->setEntries(captioned(owners.inService, &splitCaption));
        m_blacklisted->owners()->setEntries(captioned(owners.blacklisted, &splitCaption));
        // Each shown owner is recorded with the state of the list it was read into: "1" for in
        // service, "0" for blacklisted.
        for (const BlacklistEntry& owner : owners.inService)
            m_shownStates.insert(owner.cardNo, QStringLiteral("1"));
        for (const BlacklistEntry& owner : owners.blacklisted)
            m_shownStates.insert(owner.cardNo, QStringLiteral("0"));
    });
}

// The ticked entries, from the last to the first, go to the end of the
// blacklist, unticked, with the short caption.
void BlacklistTab::addToBlacklist() {
    if (!m_inService->owners()->anyTicked()) {
        MessageBox::notice(this, QStringLiteral("请先勾选业主列表中要加入黑名单的业主!"));
        return;
    }
    QList<OwnerCheckEntry> moved = m_inService->owners()->takeTicked();
    for (OwnerCheckEntry& entry : moved)
        entry.caption = movedCaption(entry.owner);
    m_blacklisted->owners()->append(moved);
    // The lists now differ from the stored rows, so refreshLists keeps them instead of reading
    // them again.
    m_ownersAsRead = false;
}

// Lifted entries keep their caption.
void BlacklistTab::liftFromBlacklist() {
    if (!m_blacklisted->owners()->anyTicked()) {
        MessageBox::notice(this, QStringLiteral("请先勾选黑名单中要取消注销状态的业主!"));
        return;
    }
    m_inService->owners()->append(m_blacklisted->owners()->takeTicked());
    m_ownersAsRead = false;
}

void BlacklistTab::search() {
    const QString condition = m_condition->currentText();
    // The notice names the chosen condition, for example the 姓名 column when that is chosen.
    if (m_searchText->text().isEmpty()) {
        MessageBox::notice(this, QStringLiteral("请选输入") + condition + QStringLiteral("!"));
        return;
    }
    QTreeWidgetItem* building = selectedBuilding();
    if (!building) {
        MessageBox::notice(this, QStringLiteral("请选选择一座楼宇!"));
        return;
    }
    QList<BlacklistEntry> found;
    // A failed read returns early and leaves the in-service list as it was.
    if (!guardStore(this, [&] {
            found = searchOwnersInService(m_db, condition, m_searchText->text(), building->text(1));
        }))
        return;
    // Only the in-service list is replaced; the blacklist keeps what it shows.
    m_inService->owners()->setEntries(captioned(found, &movedCaption));
    m_ownersAsRead = false;
    // Shown states are added to, not cleared, so owners shown earlier keep their recorded state
    // for the card's check.
    for (const BlacklistEntry& owner : found)
        m_shownStates.insert(owner.cardNo, QStringLiteral("1"));
}

void BlacklistTab::showAll() {
    // Refilling reads the device rows, so it runs under guardStore.
    guardStore(this, [this] { fillBuildingList(); });
}

void BlacklistTab::makeBlacklistCard() {
    QTreeWidgetItem* building = selectedBuilding();
    if (!building) {
        MessageBox::notice(this, QStringLiteral("请选择楼宇"));
        return;
    }
    // The card carries the lists as they are now; the states stored after a
    // successful write are these same lists.
    const QString deviceNo = building->text(0);
    const QStringList inService = inServiceCardNos();
    const QStringList blacklisted = blacklistedCardNos();
    // Holds the other desks' changes, logged after m_shownMark, to the owners in m_shownStates.
    QList<std::pair<QString, OtherDeskEdits>> changed;
    if (!guardStore(
            this, [&] { changed = blacklistChangesSinceShown(m_db, m_shownMark, m_shownStates); }))
        return;
    for (auto& change : changed)
        change.first = QStringLiteral("业主 ") + change.first;
    // Declining leaves both the lists and the stored rows untouched.
    if (!confirmDespiteOtherDesks(this, changed, QStringLiteral("仍要按列表制作黑名单卡吗?")))
        return;
    // The image holds only the device number and the blacklisted card numbers; the in-service list
    // is used only in the states stored after the write.
    m_runner.makeCard(
        CardCommand::BlacklistCard,
        [deviceNo, blacklisted](const CardSettings& info) {
            return BuildOwnerBlacklistImage(info, deviceNo, blacklisted);
        },
        {}, this,
        // A failed store must not pass for success: the lists stay, so that
        // the card can be made again.
        {[this, inService, blacklisted] { storeBlacklistStates(m_db, inService, blacklisted); },
         QStringLiteral("黑名单卡已写入，但业主的注销状态未能保存，"
                        "所有业主的注销状态均未改变。请重新制作黑名单卡！\n")});
}

} // namespace corvanta
