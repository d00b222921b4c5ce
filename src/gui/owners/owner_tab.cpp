/*
 * Builds the owner tab and runs its commands on the owner list: showing the selected owner's
 * details, adding and modifying through the two owner windows, deleting, making a card, search,
 * import and export. The constructor builds every panel before connectControls wires them, since
 * the wiring uses controls from all of them. Each command acts on the card number in the selected
 * entry's first column. The tab remembers the search it shows in m_shownSearch and, with each list
 * read, the change-log mark in m_shownMark; deleteSelected passes that mark on to learn whether
 * another desk changed the row since.
 */
#include "gui/owners/owner_tab.h"

#include "core/cards/owner_card.h"
#include "core/records/card_lookups.h"
#include "core/records/expiring_owners.h"
#include "core/records/list_entries.h"
#include "core/records/other_desk_edits.h"
#include "core/records/owner_rules.h"
#include "core/records/owner_search.h"
#include "core/records/shared_card_numbers.h"
#include "gui/card_runner/card_runner.h"
#include "gui/owners/add_owner_dialog.h"
#include "gui/owners/modify_owner_dialog.h"
#include "gui/owners/owner_building_list.h"
#include "gui/transfer/data_commands.h"
#include "gui/widgets/other_desk_boxes.h"
#include "gui/widgets/report_list.h"
#include "gui/widgets/store_guard.h"
#include "gui/widgets/subtitle_delegate.h"
#include "gui/widgets/tab_widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// Must equal the last choice given to the search panel; search and the days box compare the combo
// text with it.
const QString kExpiringCondition = QStringLiteral("即将到期");

} // namespace

OwnerTab::OwnerTab(CardStore& db, CardRunner& runner, QWidget* parent)
    : QWidget(parent), m_db(db), m_runner(runner) {
    setObjectName(QStringLiteral("ownerTab"));
    QGroupBox* listPanel = buildListPanel();
    const SearchPanel search = buildSearchPanel();
    QGroupBox* details = buildDetailsPanel();
    arrangePanels(listPanel, search.panel, details);
    connectControls(search);
}

QGroupBox* OwnerTab::buildListPanel() {
    QGroupBox* listPanel =
        makePanel(this, QStringLiteral("ownerListPanel"), QStringLiteral("业主卡列表"));
    m_owners =
        new ReportList(QStringLiteral("spSkinListViewYZ"), {"卡号", "姓名", "住址"}, listPanel);
    m_add = makeButton(listPanel, QStringLiteral("addOwnerButton"), QStringLiteral("添加"));
    m_modify = makeButton(listPanel, QStringLiteral("modifyOwnerButton"), QStringLiteral("修改"));
    m_delete = makeButton(listPanel, QStringLiteral("deleteOwnerButton"), QStringLiteral("删除"));
    m_makeCard =
        makeButton(listPanel, QStringLiteral("makeOwnerCardButton"), QStringLiteral("制卡"));
    m_export = makeButton(listPanel, QStringLiteral("exportOwnersButton"), QStringLiteral("导出"));
    m_import = makeButton(listPanel, QStringLiteral("importOwnersButton"), QStringLiteral("导入"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_add, m_modify, m_delete, m_makeCard, m_export, m_import})
        buttons->addWidget(button);
    auto* listLayout = new QVBoxLayout(listPanel);
    listLayout->addWidget(m_owners, 1);
    listLayout->addLayout(buttons);
    return listPanel;
}

SearchPanel OwnerTab::buildSearchPanel() {
    const SearchPanel search = makeSearchPanel(this, {QStringLiteral("owner"),
                                                      QStringLiteral("searchtj"),
                                                      {"卡号", "姓名", "住址", "设备", "即将到期"},
                                                      QStringLiteral("姓名"),
                                                      QStringLiteral("searchcon")});
    m_condition = search.condition;
    m_searchText = search.text;
    // The days ahead are the search's content when it looks for cards about
    // to expire; the text is then not asked for.
    m_expiryDays = new QSpinBox(search.panel);
    m_expiryDays->setObjectName(QStringLiteral("expiryDaysBox"));
    // Up to ten years ahead; search passes the value to expiringOwners as a number of days.
    m_expiryDays->setRange(0, 3650);
    m_expiryDays->setValue(kDefaultExpiryDays);
    m_expiryDays->setSuffix(QStringLiteral(" 天内"));
    // The cast relies on makeSearchPanel giving the panel a QGridLayout; the days row goes in at
    // row 3 and spans two columns.
    auto* layout = static_cast<QGridLayout*>(search.panel->layout());
    auto* daysLabel = new QLabel(QStringLiteral("到期天数"), search.panel);
    layout->addWidget(daysLabel, 3, 0);
    layout->addWidget(m_expiryDays, 3, 1, 1, 2);
    const auto showDays = [this, daysLabel] {
        const bool expiring = m_condition->currentText() == kExpiringCondition;
        daysLabel->setEnabled(expiring);
        m_expiryDays->setEnabled(expiring);
        m_searchText->setEnabled(!expiring);
    };
    connect(m_condition, &QComboBox::currentTextChanged, this, showDays);
    // Run once now because currentTextChanged fires only on a later change: with the default
    // condition 姓名 the days box starts disabled and the text enabled.
    showDays();
    return search;
}

QGroupBox* OwnerTab::buildDetailsPanel() {
    QGroupBox* details =
        makePanel(this, QStringLiteral("ownerInfoPanel"), QStringLiteral("业主信息"));
    QGroupBox* basic = buildBasicInfoPanel(details);
    QGroupBox* usable = buildUsableFloorsPanel(details);
    auto* detailsLayout = new QHBoxLayout(details);
    detailsLayout->addWidget(basic, 1);
    detailsLayout->addWidget(usable, 2);
    return details;
}

QGroupBox* OwnerTab::buildBasicInfoPanel(QGroupBox* details) {
    QGroupBox* basic =
        makePanel(details, QStringLiteral("ownerBasicPanel"), QStringLiteral("基本信息"));
    m_basicInfo = new QTextEdit(basic);
    m_basicInfo->setObjectName(QStringLiteral("yzbasicinfo"));
    m_basicInfo->setReadOnly(true);
    // Room for every line the details can have, so none is cut off.
    m_basicInfo->setMinimumHeight(m_basicInfo->fontMetrics().lineSpacing() * 10 +
                                  int(m_basicInfo->document()->documentMargin()) * 2 +
                                  m_basicInfo->frameWidth() * 2);
    m_history = makeButton(basic, QStringLiteral("ownerHistoryButton"), QStringLiteral("历史"));
    // Enabled only while an owner's details are shown, because it sends m_detailsCardNo.
    m_history->setEnabled(false);
    auto* basicLayout = new QVBoxLayout(basic);
    basicLayout->addWidget(m_basicInfo);
    basicLayout->addWidget(m_history, 0, Qt::AlignRight);
    return basic;
}

QGroupBox* OwnerTab::buildUsableFloorsPanel(QGroupBox* details) {
    QGroupBox* usable =
        makePanel(details, QStringLiteral("ownerFloorsPanel"), QStringLiteral("可用楼宇及楼层"));
    m_buildings = new QListWidget(usable);
    m_buildings->setObjectName(QStringLiteral("yzkzqinfo"));
    showSubtitles(m_buildings);
    m_floors = new QListWidget(usable);
    m_floors->setObjectName(QStringLiteral("lclb"));
    m_floors->setFlow(QListView::LeftToRight);
    m_floors->setWrapping(true);
    m_floors->setResizeMode(QListView::Adjust);
    // Each floor cell fits the widest label, 80层, plus spacing, so the floors line up in columns
    // as the list wraps.
    m_floors->setGridSize(
        QSize(m_floors->fontMetrics().horizontalAdvance(QStringLiteral("80层")) + 16,
              m_floors->fontMetrics().height() + 4));
    auto* usableLayout = new QGridLayout(usable);
    usableLayout->addWidget(new QLabel(QStringLiteral("可用楼宇："), usable), 0, 0);
    usableLayout->addWidget(new QLabel(QStringLiteral("可用楼层："), usable), 0, 1);
    usableLayout->addWidget(m_buildings, 1, 0);
    usableLayout->addWidget(m_floors, 1, 1);
    // The floors column takes the spare width.
    usableLayout->setColumnStretch(1, 2);
    return usable;
}

void OwnerTab::arrangePanels(QGroupBox* listPanel, QGroupBox* searchPanel, QGroupBox* details) {
    auto* top = new QHBoxLayout;
    top->addWidget(listPanel, 1);
    top->addWidget(searchPanel, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(details);
}

void OwnerTab::connectControls(const SearchPanel& search) {
    connect(m_owners, &ReportList::rowClicked, this, &OwnerTab::showSelectedDetails);
    connect(m_buildings, &QListWidget::currentRowChanged, this, &OwnerTab::showFloorsOf);
    connect(m_history, &QPushButton::clicked, this,
            [this] { emit historyRequested(m_detailsCardNo); });
    connect(m_modify, &QPushButton::clicked, this, &OwnerTab::modifySelected);
    connect(m_delete, &QPushButton::clicked, this, &OwnerTab::deleteSelected);
    connect(m_makeCard, &QPushButton::clicked, this, &OwnerTab::makeCard);
    m_runner.addCardControl(m_makeCard);
    connect(search.search, &QPushButton::clicked, this, &OwnerTab::search);
    connect(m_export, &QPushButton::clicked, this,
            [this] { exportTableToFile(this, m_db, TransferTable::Owners); });
    // The list is read again only when the import reports success, and that read goes through
    // guardStore like every other list read.
    connect(m_import, &QPushButton::clicked, this, [this] {
        if (importTableFromFile(this, m_db, TransferTable::Owners))
            guardStore(this, [this] { fillOwnerList(); });
    });
    // Listing all rows also drops the remembered search and the details.
    connect(search.showAll, &QPushButton::clicked, this,
            [this] { guardStore(this, [this] { fillOwnerList(); }); });
}

// The windows exist only after the login, so they are wired here; until then 添加 does nothing and
// modifySelected returns early on a null m_modifyDialog.
void OwnerTab::useWindows(AddOwnerDialog* addDialog, ModifyOwnerDialog* modifyDialog) {
    m_addDialog = addDialog;
    m_modifyDialog = modifyDialog;
    connect(m_add, &QPushButton::clicked, m_addDialog, &QDialog::open);
    // An added owner is appended and selected, so the finished handler then shows its details; a
    // modified owner replaces the selected row in place.
    connect(m_addDialog, &AddOwnerDialog::ownerAdded, this, &OwnerTab::appendEntry);
    connect(m_addDialog, &QDialog::finished, this, &OwnerTab::showSelectedDetails);
    connect(m_modifyDialog, &ModifyOwnerDialog::ownerModified, this, &OwnerTab::updateSelected);
    connect(m_modifyDialog, &QDialog::finished, this, &OwnerTab::showSelectedDetails);
}

void OwnerTab::fillOwnerList() {
    // The mark is taken before the rows are read, so any change logged after it counts as newer
    // than what the list shows.
    m_shownMark = shownMark(m_db);
    m_owners->setRows(ownerListEntries(m_db));
    m_shownSearch.reset();
    clearDetails();
}

void OwnerTab::refreshList() {
    m_shownMark = shownMark(m_db);
    // Reruns the remembered search with the same condition and text, or lists every row when there
    // is none.
    m_owners->refill(m_shownSearch ? searchOwners(m_db, m_shownSearch->first, m_shownSearch->second)
                                   : ownerListEntries(m_db));
    // With no details shown there is nothing to bring up to date.
    if (m_detailsCardNo.isEmpty())
        return;
    // Details stay only for an owner who is still selected; if the selection now points at another
    // card they are cleared, not left showing the wrong owner.
    if (selectedCardNo() == m_detailsCardNo)
        showSelectedDetails();
    else
        clearDetails();
}

QString OwnerTab::selectedCardNo() const {
    const int row = m_owners->selectedRow();
    return row < 0 ? QString() : m_owners->rows()->row(row).value(0);
}

void OwnerTab::clearDetails() {
    // Forgetting the card number also tells refreshList that no details are shown.
    m_details = {};
    m_detailsCardNo.clear();
    m_history->setEnabled(false);
    m_basicInfo->clear();
    m_buildings->clear();
    m_floors->clear();
}

void OwnerTab::showSelectedDetails() {
    const QString cardNo = selectedCardNo();
    // No selection leaves any shown details as they are.
    if (m_owners->selectedRow() < 0)
        return;
    // Cleared first, so a failed read or a missing owner leaves the panel empty instead of showing
    // the previous owner.
    clearDetails();
    std::optional<OwnerDetails> details;
    if (!guardStore(this, [&] { details = ownerDetails(m_db, cardNo); }))
        return;
    if (!details) {
        MessageBox::cardNotice(this, QStringLiteral("业主信息有误,请更改！"));
        return;
    }
    m_details = *details;
    m_detailsCardNo = cardNo;
    m_history->setEnabled(true);
    m_basicInfo->setPlainText(m_details.lines.join(u'\n'));
    for (const auto& building : m_details.buildings)
        addBuildingEntry(m_buildings, building.first, building.second);
    // Making row 0 current emits currentRowChanged, which fills the floors of the first building
    // through showFloorsOf; with no buildings the row stays -1 and the floors stay empty.
    m_buildings->setCurrentRow(m_details.buildings.isEmpty() ? -1 : 0);
}

void OwnerTab::showFloorsOf(int building) {
    // currentRowChanged also passes -1 when the building list is cleared, so the index is checked
    // before use.
    m_floors->clear();
    if (building >= 0 && building < m_details.buildings.size())
        m_floors->addItems(floorItems(m_details.buildings[building].second));
}

void OwnerTab::appendEntry(const QStringList& entry) {
    m_owners->rows()->appendRow(entry);
    // Selecting the new last row lets the add window's finished signal show this owner's details.
    m_owners->selectRow(m_owners->rows()->rowCount() - 1);
}

void OwnerTab::updateSelected(const QStringList& entry) {
    // With no entry selected the change is not shown until the list is read again.
    if (const int row = m_owners->selectedRow(); row >= 0)
        m_owners->rows()->setRow(row, entry);
}

void OwnerTab::modifySelected() {
    if (m_owners->selectedRow() < 0) {
        MessageBox::notice(this, QStringLiteral("请选中一条用户信息!"));
        return;
    }
    // Does nothing until useWindows has supplied the window.
    if (!m_modifyDialog)
        return;
    m_modifyDialog->setCardNo(selectedCardNo());
    m_modifyDialog->open();
}

// The card of the selected owner; the database is not changed.
void OwnerTab::makeCard() {
    if (m_owners->selectedRow() < 0) {
        MessageBox::notice(this, QStringLiteral("请选中一条记录!"));
        return;
    }
    const QString cardNo = selectedCardNo();
    CardStore& db = m_db;
    // The runner calls this lambda with the card settings. It holds the store by reference and the
    // card number by value, so the number stays the one selected now even if the selection changes
    // first. The shared-number check runs before the card inputs are loaded.
    m_runner.makeCard(CardCommand::OwnerCard, [&db, cardNo](const CardSettings& info) {
        refuseSharedOwnerCardNumber(db, cardNo);
        return BuildOwnerImage(info, LoadOwnerCardInputs(db, cardNo));
    });
}

void OwnerTab::deleteSelected() {
    const int row = m_owners->selectedRow();
    if (row < 0) {
        MessageBox::notice(this, QStringLiteral("请选中一条记录!"));
        return;
    }
    const QString question = QStringLiteral("确认要删除选中的用户信息吗?");
    if (!MessageBox::confirm(this, QStringLiteral("提示"), question))
        return;
    // The shown card number, name and address are checked against the stored row for changes
    // logged after m_shownMark.
    const QStringList shown = m_owners->rows()->row(row);
    OtherDeskEdits changes;
    if (!guardStore(this, [&] {
            changes = ownerChangedSinceShown(m_db, m_shownMark, shown.value(0), shown.value(1),
                                             shown.value(2));
        }))
        return;
    // The operator may still go on after seeing those changes, under the same question.
    if (!confirmDespiteOtherDesks(this, changes, question))
        return;
    if (!guardStore(this, [&] { deleteOwner(m_db, selectedCardNo()); }))
        return;
    clearDetails();
    // The next entry would become selected, and a second "删除" would take an
    // owner nobody chose.
    m_owners->clearChoice();
    m_owners->rows()->removeRow(row);
}

void OwnerTab::showExpiring(int days) {
    // Setting the combo text fires showDays, which enables the days box and disables the text.
    m_condition->setCurrentText(kExpiringCondition);
    m_expiryDays->setValue(days);
    search();
}

void OwnerTab::search() {
    const QString condition = m_condition->currentText();
    // The days search needs no text; it replaces the rows, takes a new mark, and the details are
    // cleared.
    if (condition == kExpiringCondition) {
        guardStore(this, [&] {
            m_shownMark = shownMark(m_db);
            m_owners->setRows(expiringListRows(expiringOwners(m_db, m_expiryDays->value())));
        });
        clearDetails();
        return;
    }
    // Every other condition needs text; an empty field only brings a notice naming the condition,
    // such as 请选输入姓名!
    if (m_searchText->text().isEmpty()) {
        MessageBox::notice(this, QStringLiteral("请选输入") + condition + QStringLiteral("!"));
        return;
    }
    guardStore(this, [&] {
        m_shownMark = shownMark(m_db);
        m_owners->setRows(searchOwners(m_db, condition, m_searchText->text()));
        // Set only after the rows were read, so refreshList reruns this same search.
        m_shownSearch = std::pair(condition, m_searchText->text());
    });
}

} // namespace corvanta
