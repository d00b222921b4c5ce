/*
 * Gives owner-list commands to an existing tab whose controls are found by object name, not built
 * here: details of the selected entry, add and modify through the two forms, delete, search and
 * show all. The constructor looks up every control once, keeps the pointers and wires the buttons
 * and forms to the handlers below; the object is a child of the tab and is destroyed with it. The
 * list is a QTreeWidget whose first column is the card number each command passes to the database.
 * It keeps no change mark and no remembered search, so a delete asks nothing about other desks.
 */
#include "gui/owners/owner_tab_commands.h"

#include "core/records/list_entries.h"
#include "core/records/owner_rules.h"
#include "core/records/owner_search.h"
#include "gui/owners/add_owner_form.h"
#include "gui/owners/modify_owner_form.h"
#include "gui/widgets/store_guard.h"
#include "gui/widgets/tab_control.h"
#include "gui/widgets/tab_widgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>

namespace corvanta {

OwnerTabCommands::OwnerTabCommands(TDM4& db, QWidget* tab, TAyzinfoForm* addForm,
                                   TModifyzinfoForm* modifyForm)
    : QObject(tab), m_db(db), m_tab(tab),
      m_owners(tabControl<QTreeWidget>(tab, "spSkinListViewYZ")),
      m_basicInfo(tabControl<QTextEdit>(tab, "yzbasicinfo")),
      m_buildings(tabControl<QListWidget>(tab, "yzkzqinfo")),
      m_floors(tabControl<QListWidget>(tab, "lclb")),
      m_condition(tabControl<QComboBox>(tab, "searchtj")),
      m_text(tabControl<QLineEdit>(tab, "searchcon")), m_addForm(addForm),
      m_modifyForm(modifyForm) {
    // A click on an entry shows its details; a change of building row shows that building's
    // floors.
    connect(m_owners, &QTreeWidget::itemClicked, this, &OwnerTabCommands::showSelectedDetails);
    connect(m_buildings, &QListWidget::currentRowChanged, this, &OwnerTabCommands::showFloorsOf);

    connect(tabControl<QPushButton>(tab, "addOwnerButton"), &QPushButton::clicked, m_addForm,
            &QDialog::open);
    connect(m_addForm, &TAyzinfoForm::ownerAdded, this, &OwnerTabCommands::appendEntry);
    // When the add form closes, the details follow the selected entry, which appendEntry has made
    // the new one.
    connect(m_addForm, &QDialog::finished, this, &OwnerTabCommands::showSelectedDetails);

    connect(tabControl<QPushButton>(tab, "modifyOwnerButton"), &QPushButton::clicked, this,
            &OwnerTabCommands::modifySelected);
    connect(m_modifyForm, &TModifyzinfoForm::ownerModified, this,
            &OwnerTabCommands::updateSelected);
    connect(m_modifyForm, &QDialog::finished, this, &OwnerTabCommands::showSelectedDetails);

    connect(tabControl<QPushButton>(tab, "deleteOwnerButton"), &QPushButton::clicked, this,
            &OwnerTabCommands::deleteSelected);
    connect(tabControl<QPushButton>(tab, "ownerSearchButton"), &QPushButton::clicked, this,
            &OwnerTabCommands::search);
    connect(tabControl<QPushButton>(tab, "ownerShowAllButton"), &QPushButton::clicked, this,
            &OwnerTabCommands::showAll);
}

QTreeWidgetItem* OwnerTabCommands::selectedEntry() const {
    const QList<QTreeWidgetItem*> selected = m_owners->selectedItems();
    // The first selected entry, or null when none is.
    return selected.isEmpty() ? nullptr : selected.first();
}

void OwnerTabCommands::clearDetails() {
    m_details = {};
    m_basicInfo->clear();
    m_buildings->clear();
    m_floors->clear();
}

void OwnerTabCommands::showSelectedDetails() {
    QTreeWidgetItem* entry = selectedEntry();
    if (!entry)
        return;
    clearDetails();
    std::optional<OwnerDetails> details;
    try {
        details = ownerDetails(m_db, entry->text(0));
    } catch (const StoreError&) {
        // Told like a missing owner: the details cannot be shown either way.
    }
    if (!details) {
        MessageBox::cardNotice(m_tab, QStringLiteral("业主信息有误,请更改！"));
        return;
    }
    m_details = *details;
    m_basicInfo->setPlainText(m_details.lines.join(u'\n'));
    // Only the names are listed here; the floors come from m_details once a row is current, and
    // row 0 is made current to show those of the first building.
    for (const auto& building : m_details.buildings)
        m_buildings->addItem(building.first);
    m_buildings->setCurrentRow(m_details.buildings.isEmpty() ? -1 : 0);
}

void OwnerTabCommands::showFloorsOf(int building) {
    m_floors->clear();
    if (building >= 0 && building < m_details.buildings.size())
        m_floors->addItems(floorItems(m_details.buildings[building].second));
}

void OwnerTabCommands::appendEntry(const QStringList& entry) {
    auto* item = new QTreeWidgetItem(entry);
    m_owners->addTopLevelItem(item);
    // Clearing first leaves the new entry as the only selected one, so selectedEntry returns it.
    m_owners->clearSelection();
    m_owners->setCurrentItem(item);
    item->setSelected(true);
}

void OwnerTabCommands::updateSelected(const QStringList& entry) {
    // Columns past the end of entry keep their old text.
    if (QTreeWidgetItem* item = selectedEntry())
        for (int column = 0; column < entry.size(); ++column)
            item->setText(column, entry[column]);
}

void OwnerTabCommands::modifySelected() {
    QTreeWidgetItem* entry = selectedEntry();
    if (!entry) {
        MessageBox::notice(m_tab, QStringLiteral("请选中一条用户信息!"));
        return;
    }
    m_modifyForm->setCardNo(entry->text(0));
    m_modifyForm->open();
}

void OwnerTabCommands::deleteSelected() {
    QTreeWidgetItem* entry = selectedEntry();
    if (!entry) {
        MessageBox::notice(m_tab, QStringLiteral("请选中一条记录!"));
        return;
    }
    if (!MessageBox::confirm(m_tab, QStringLiteral("提示"),
                             QStringLiteral("确认要删除选中的用户信息吗?")))
        return;
    // The lambda reads the card number before the entry is deleted; if the delete fails, the entry
    // and the details stay.
    if (!guardStore(m_tab, [&] { deleteOwner(m_db, entry->text(0)); }))
        return;
    clearDetails();
    // Deleting a QTreeWidgetItem also removes it from its tree.
    delete entry;
}

void OwnerTabCommands::showEntries(const QList<QStringList>& entries) {
    fillReportList(m_owners, entries);
}

void OwnerTabCommands::search() {
    const QString condition = m_condition->currentText();
    // Text is required for every condition.
    if (m_text->text().isEmpty()) {
        MessageBox::notice(m_tab, QStringLiteral("请选输入") + condition + QStringLiteral("!"));
        return;
    }
    guardStore(m_tab, [&] { showEntries(searchOwners(m_db, condition, m_text->text())); });
}

void OwnerTabCommands::showAll() {
    // The details are cleared only when the rows were read.
    guardStore(m_tab, [&] {
        showEntries(ownerListEntries(m_db));
        clearDetails();
    });
}

} // namespace corvanta
