#include "gui/property_cards/property_cancellation_dialog.h"

#include "core/cards/blacklist_cards.h"
#include "core/records/property_rules.h"
#include "gui/card_runner/card_runner.h"
#include "gui/widgets/other_desk_boxes.h"
#include "gui/widgets/store_guard.h"
#include "gui/widgets/tab_widgets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

namespace corvanta {

namespace {

QTreeWidget* makeCardList(QGroupBox* group, const QString& objectName) {
    QTreeWidget* list = makeReportList(group, objectName, {"编号", "持卡人姓名"});
    list->header()->setSectionsClickable(false);
    list->header()->setSectionResizeMode(QHeaderView::Stretch);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The tick is the only choice: an entry shown selected but not ticked
    // would look chosen and not be moved.
    list->setSelectionMode(QAbstractItemView::NoSelection);
    (new QVBoxLayout(group))->addWidget(list);
    return list;
}

void appendCard(QTreeWidget* list, const QString& cardNo, const QString& name) {
    auto* item = new QTreeWidgetItem(list, {cardNo, name});
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
}

// The checked entries, from the last to the first, go to the end of the other
// list, unchecked. With none checked, says which to check.
void moveChecked(QTreeWidget* from, QTreeWidget* to, const QString& tickFirst) {
    bool moved = false;
    for (int row = from->topLevelItemCount() - 1; row >= 0; --row) {
        if (from->topLevelItem(row)->checkState(0) != Qt::Checked)
            continue;
        const std::unique_ptr<QTreeWidgetItem> item(from->takeTopLevelItem(row));
        appendCard(to, item->text(0), item->text(1));
        moved = true;
    }
    if (!moved)
        MessageBox::notice(from->window(), tickFirst);
}

QStringList cardNosOf(const QTreeWidget* list) {
    QStringList cardNos;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        cardNos << list->topLevelItem(row)->text(0);
    return cardNos;
}

} // namespace

PropertyCancellationDialog::PropertyCancellationDialog(CardStore& db, CardRunner& runner,
                                                       QWidget* parent)
    : QDialog(parent), m_db(db), m_runner(runner) {
    setObjectName(QStringLiteral("TzxwuyeForm"));
    setWindowTitle(QStringLiteral("物业卡"));
    setModal(true);

    QGroupBox* inServiceGroup =
        makePanel(this, QStringLiteral("inServiceGroup"), QStringLiteral("物业卡列表"));
    m_inService = makeCardList(inServiceGroup, QStringLiteral("videodevinfolist"));
    QGroupBox* cancelledGroup =
        makePanel(this, QStringLiteral("cancelledGroup"), QStringLiteral("已注销物业卡列表"));
    m_cancelled = makeCardList(cancelledGroup, QStringLiteral("yzxwycardlv"));

    QPushButton* cancelCards =
        makeButton(this, QStringLiteral("cancelCardsButton"), QStringLiteral("注销"));
    QPushButton* restoreCards =
        makeButton(this, QStringLiteral("restoreCardsButton"), QStringLiteral("撤销"));
    m_makeCard =
        makeButton(this, QStringLiteral("makeBlacklistCardButton"), QStringLiteral("制卡"));
    QPushButton* closeButton =
        makeButton(this, QStringLiteral("closeButton"), QStringLiteral("关闭"));
    connect(cancelCards, &QPushButton::clicked, this, [this] {
        moveChecked(m_inService, m_cancelled,
                    QStringLiteral("请先勾选物业卡列表中要注销的物业卡!"));
    });
    connect(restoreCards, &QPushButton::clicked, this, [this] {
        moveChecked(m_cancelled, m_inService,
                    QStringLiteral("请先勾选已注销物业卡列表中要撤销的物业卡!"));
    });
    connect(m_makeCard, &QPushButton::clicked, this,
            &PropertyCancellationDialog::makeBlacklistCard);
    m_runner.addCardControl(m_makeCard);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    // Tab reads the window as the eye does: a list, the moves between the
    // lists, the other list, then the buttons below.
    QWidget::setTabOrder(m_inService, cancelCards);
    QWidget::setTabOrder(cancelCards, restoreCards);
    QWidget::setTabOrder(restoreCards, m_cancelled);
    QWidget::setTabOrder(m_cancelled, m_makeCard);

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(cancelCards);
    moves->addWidget(restoreCards);
    moves->addStretch();
    auto* lists = new QHBoxLayout;
    lists->addWidget(inServiceGroup, 1);
    lists->addLayout(moves);
    lists->addWidget(cancelledGroup, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(makeButtonRow({m_makeCard, closeButton}));
    resize(560, 380);
}

QStringList PropertyCancellationDialog::cancelledCardNos() const {
    return cardNosOf(m_cancelled);
}

void PropertyCancellationDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only an opening reloads; coming back from minimised keeps the moves.
    if (!event->spontaneous())
        load();
}

void PropertyCancellationDialog::load() {
    m_inService->clear();
    m_cancelled->clear();
    m_shown = {};
    guardStore(this, [&] {
        const PropertyCancellation lists = propertyCancellationLists(m_db);
        m_shown = lists;
        for (const PropertyListed& card : lists.inService)
            appendCard(m_inService, card.cardNo, card.name);
        for (const PropertyListed& card : lists.cancelled)
            appendCard(m_cancelled, card.cardNo, card.name);
    });
}

// Every way out of the window passes here: the lists are stored first, and a
// failed store keeps the window open with the operator's moves.
void PropertyCancellationDialog::done(int result) {
    QList<std::pair<QString, OtherDeskEdits>> changed;
    if (!guardStore(this, [&] { changed = propertyCancellationChangesSinceShown(m_db, m_shown); }))
        return;
    for (auto& change : changed)
        change.first = QStringLiteral("物业卡 ") + change.first;
    // Not asked again: the stored states show, for the operator to move anew.
    if (!confirmDespiteOtherDesks(this, changed, QStringLiteral("仍要按列表保存注销状态吗?"))) {
        load();
        return;
    }
    if (!guardStore(this, [&] {
            storePropertyCancellation(m_db, cardNosOf(m_inService), cardNosOf(m_cancelled));
        }))
        return;
    QDialog::done(result);
}

// Writes the cancelled list as it stands, moves not yet stored included; the
// window stores the lists only when it closes.
void PropertyCancellationDialog::makeBlacklistCard() {
    const QStringList cardNos = cancelledCardNos();
    m_runner.makeCard(
        CardCommand::BlacklistCard,
        [cardNos](const CardSettings& info) { return BuildPropertyBlacklistImage(info, cardNos); },
        {}, this);
}

} // namespace corvanta
