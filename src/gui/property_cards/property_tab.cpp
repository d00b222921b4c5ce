/*
 * Builds the property-card tab: a list whose current card number is mirrored into a hidden
 * read-only field, a search panel and the operation buttons. The add, modify and cancellation
 * windows are attached later by useWindows; until then their buttons do nothing. Each full fill
 * and each search records shownMark, and deleteSelected uses it to detect other desks' changes to
 * an entry. m_shownSearch remembers the last search so that refreshList repeats it instead of
 * listing every card. Cards stored by the add and modify windows are written straight into the
 * list rather than reloaded.
 */
#include "gui/property_cards/property_tab.h"

#include "core/cards/property_card.h"
#include "core/records/list_entries.h"
#include "core/records/other_desk_edits.h"
#include "core/records/property_rules.h"
#include "core/records/shared_card_numbers.h"
#include "gui/card_runner/card_runner.h"
#include "gui/property_cards/add_property_card_dialog.h"
#include "gui/property_cards/modify_property_card_dialog.h"
#include "gui/property_cards/property_cancellation_dialog.h"
#include "gui/transfer/data_commands.h"
#include "gui/widgets/other_desk_boxes.h"
#include "gui/widgets/report_list.h"
#include "gui/widgets/store_guard.h"
#include "gui/widgets/tab_widgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

PropertyTab::PropertyTab(CardStore& db, CardRunner& runner, QWidget* parent)
    : QWidget(parent), m_db(db), m_runner(runner) {
    setObjectName(QStringLiteral("propertyTab"));

    QGroupBox* listPanel =
        makePanel(this, QStringLiteral("propertyListPanel"), QStringLiteral("物业卡列表"));
    m_cards =
        new ReportList(QStringLiteral("wuyelv"),
                       {"卡号", "持卡人姓名", "持卡人电话", "所属部门", "注销", "备注"}, listPanel);
    // The card number of the current entry, where the card commands read it.
    m_currentCardNo = new QLineEdit(listPanel);
    m_currentCardNo->setObjectName(QStringLiteral("wyDBEdit2"));
    m_currentCardNo->setReadOnly(true);
    m_currentCardNo->hide();
    // Any change of current row rewrites the hidden card-number field.
    connect(m_cards->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &PropertyTab::showCurrentCardNo);
    // A refresh leaves no entry current without saying so.
    connect(m_cards->rows(), &QAbstractItemModel::modelReset, this,
            &PropertyTab::showCurrentCardNo);
    (new QVBoxLayout(listPanel))->addWidget(m_cards);

    const SearchPanel search = makeSearchPanel(this, {QStringLiteral("property"),
                                                      QStringLiteral("wysearchtj"),
                                                      {"卡号", "持卡人姓名", "所属部门"},
                                                      QStringLiteral("持卡人姓名"),
                                                      QStringLiteral("wysearchcon")});
    m_condition = search.condition;
    m_searchText = search.text;
    connect(search.search, &QPushButton::clicked, this, &PropertyTab::search);
    connect(search.showAll, &QPushButton::clicked, this, &PropertyTab::showAll);

    QPushButton* add =
        makeButton(this, QStringLiteral("addPropertyButton"), QStringLiteral("添加物业卡信息"));
    QPushButton* modify =
        makeButton(this, QStringLiteral("modifyPropertyButton"), QStringLiteral("修改物业卡信息"));
    QPushButton* remove =
        makeButton(this, QStringLiteral("deletePropertyButton"), QStringLiteral("删除物业卡信息"));
    m_makeCard =
        makeButton(this, QStringLiteral("makePropertyCardButton"), QStringLiteral("制作物业卡"));
    QPushButton* cancel =
        makeButton(this, QStringLiteral("cancelPropertyButton"), QStringLiteral("注销撤销物业卡"));
    connect(add, &QPushButton::clicked, this, &PropertyTab::openAdd);
    connect(modify, &QPushButton::clicked, this, &PropertyTab::modifySelected);
    connect(remove, &QPushButton::clicked, this, &PropertyTab::deleteSelected);
    connect(m_makeCard, &QPushButton::clicked, this, &PropertyTab::makePropertyCard);
    m_runner.addCardControl(m_makeCard);
    connect(cancel, &QPushButton::clicked, this, &PropertyTab::openCancellation);
    QPushButton* exportCards =
        makeButton(this, QStringLiteral("exportPropertyButton"), QStringLiteral("导出"));
    QPushButton* importCards =
        makeButton(this, QStringLiteral("importPropertyButton"), QStringLiteral("导入"));
    connect(exportCards, &QPushButton::clicked, this,
            [this] { exportTableToFile(this, m_db, TransferTable::PropertyCards); });
    // The whole list is reloaded only when the import reports success; a failed or declined import
    // keeps the list as shown.
    connect(importCards, &QPushButton::clicked, this, [this] {
        if (importTableFromFile(this, m_db, TransferTable::PropertyCards))
            showAll();
    });
    QGroupBox* operations =
        makeOperationPanel(this, QStringLiteral("propertyOperationPanel"),
                           {add, modify, remove, m_makeCard, cancel, exportCards, importCards});
    arrangeListTab(this, listPanel, search.panel, operations);
}

// The windows are only held here, not owned. Passing null for one leaves its button doing nothing,
// because openAdd, modifySelected and openCancellation check for it first.
void PropertyTab::useWindows(AddPropertyCardDialog* addDialog,
                             ModifyPropertyCardDialog* modifyDialog,
                             PropertyCancellationDialog* cancelDialog) {
    m_addDialog = addDialog;
    m_modifyDialog = modifyDialog;
    m_cancelDialog = cancelDialog;
    connect(m_addDialog, &PropertyCardDialog::cardStored, this, &PropertyTab::appendEntry);
    connect(m_modifyDialog, &PropertyCardDialog::cardStored, this, &PropertyTab::updateSelected);
    // The window stores its lists as it closes; the list shows what was stored.
    connect(m_cancelDialog, &QDialog::finished, this,
            [this] { guardStore(this, [this] { fillPropertyList(); }); });
}

// The mark is taken before the entries are read. Resetting m_shownSearch makes a later refreshList
// list every card again instead of repeating the last search.
void PropertyTab::fillPropertyList() {
    m_shownMark = shownMark(m_db);
    m_cards->setRows(propertyListEntries(m_db));
    m_shownSearch.reset();
}

// Re-reads the same view: the remembered search when there is one, otherwise every card, and
// renews the mark to match.
void PropertyTab::refreshList() {
    m_shownMark = shownMark(m_db);
    m_cards->refill(m_shownSearch
                        ? searchPropertyCards(m_db, m_shownSearch->first, m_shownSearch->second)
                        : propertyListEntries(m_db));
}

// Column 0 holds the card number, which is the key every command uses.
QString PropertyTab::cardNoAt(int row) const {
    return m_cards->rows()->index(row, 0).data().toString();
}

// currentIndex().row() is -1 when no entry is current, for example after a model reset.
void PropertyTab::showCurrentCardNo() {
    m_currentCardNo->setText(cardNoAt(m_cards->currentIndex().row()));
}

void PropertyTab::openAdd() {
    if (m_addDialog)
        m_addDialog->open();
}

// A newly added card is shown as not cancelled ("否") and becomes the selected last row.
void PropertyTab::appendEntry(const PropertyFields& card) {
    m_cards->rows()->appendRow(
        {card.cardNo, card.name, card.tel, card.department, QStringLiteral("否"), card.remark});
    m_cards->selectRow(m_cards->rows()->rowCount() - 1);
}

void PropertyTab::modifySelected() {
    const int row = m_cards->selectedRow();
    if (row < 0) {
        MessageBox::notice(this, QStringLiteral("请选中一条用户信息!"));
        return;
    }
    if (!m_modifyDialog)
        return;
    // The number is set before open(), because the modify window loads the requested card on each
    // non-spontaneous show.
    m_modifyDialog->setCardNo(cardNoAt(row));
    m_modifyDialog->open();
}

// The window is modal, so the selected entry is still the one it opened.
void PropertyTab::updateSelected(const PropertyFields& card) {
    const int row = m_cards->selectedRow();
    // If the selection no longer matches the stored card, nothing is touched; the list corrects
    // itself on the next fill.
    if (row < 0 || cardNoAt(row) != card.cardNo)
        return;
    // Columns 1, 2, 3 and 5 are the holder's name, telephone, department and remark. The card
    // number in column 0 and the cancelled flag in column 4 are kept as they were.
    QStringList entry = m_cards->rows()->row(row);
    entry[1] = card.name;
    entry[2] = card.tel;
    entry[3] = card.department;
    entry[5] = card.remark;
    m_cards->rows()->setRow(row, entry);
}

void PropertyTab::deleteSelected() {
    const int row = m_cards->selectedRow();
    if (row < 0) {
        MessageBox::notice(this, QStringLiteral("请选中一条记录!"));
        return;
    }
    const QString question = QStringLiteral("确认要删除选中的物业卡信息吗?");
    if (!MessageBox::confirm(this, QStringLiteral("提示"), question))
        return;
    OtherDeskEdits changes;
    if (!guardStore(this, [&] {
            // Compares the selected entry as shown with the store's current state since
            // m_shownMark. Changes made by other desks are then put to the operator with the same
            // question.
            changes = propertyCardChangedSinceShown(m_db, m_shownMark, m_cards->rows()->row(row));
        }))
        return;
    if (!confirmDespiteOtherDesks(this, changes, question))
        return;
    bool deleted = false;
    if (!guardStore(this, [&] { deleted = deletePropertyCard(m_db, cardNoAt(row)); }))
        return;
    // When nothing was deleted, the entry stays and no message is shown here.
    if (!deleted)
        return;
    // The next entry would become selected, and a second "删除物业卡信息"
    // would take a card nobody chose.
    m_cards->clearChoice();
    m_cards->rows()->removeRow(row);
}

void PropertyTab::search() {
    // The combo's text, such as "持卡人姓名", is handed on as the search condition, and is also
    // remembered for refreshList.
    const QString condition = m_condition->currentText();
    if (m_searchText->text().isEmpty()) {
        // An empty search text is refused, and the notice names the chosen condition.
        MessageBox::notice(this, QStringLiteral("请选输入") + condition + QStringLiteral("!"));
        return;
    }
    guardStore(this, [&] {
        m_shownMark = shownMark(m_db);
        m_cards->setRows(searchPropertyCards(m_db, condition, m_searchText->text()));
        // The search is remembered only after its rows are shown, so a failed search leaves the
        // previous view and its remembered search in place.
        m_shownSearch = std::pair(condition, m_searchText->text());
    });
}

void PropertyTab::showAll() {
    guardStore(this, [this] { fillPropertyList(); });
}

void PropertyTab::openCancellation() {
    if (m_cancelDialog)
        m_cancelDialog->open();
}

void PropertyTab::makePropertyCard() {
    const int row = m_cards->selectedRow();
    if (row < 0) {
        MessageBox::notice(this, QStringLiteral("请选中一条记录!"));
        return;
    }
    // The number checked is the number written: the selected entry's.
    const QString cardNo = cardNoAt(row);
    // An entry with an empty card number is refused before the card runner is started.
    if (cardNo.isEmpty()) {
        MessageBox::cardNotice(this, QStringLiteral("物业信息出现异常！错误:卡号为空值"));
        return;
    }
    // The callback captures the store by reference and the card number by copy, so a selection
    // change while the card is being made does not alter the number.
    CardStore& db = m_db;
    m_runner.makeCard(
        CardCommand::PropertyCard,
        [&db, cardNo](const CardSettings& info) {
            // The shared-number check runs inside the callback, immediately before the image is
            // built from the same number.
            refuseSharedPropertyCardNumber(db, cardNo);
            return BuildPropertyImage(info, cardNo);
        },
        {}, this);
}

} // namespace corvanta
