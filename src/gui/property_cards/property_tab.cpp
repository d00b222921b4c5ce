#include "gui/property_cards/property_tab.h"

#include "core/records/list_entries.h"
#include "gui/widgets/tab_widgets.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvanta {

PropertyTab::PropertyTab(TDM4& db, QWidget* parent) : QWidget(parent), m_db(db) {
    setObjectName(QStringLiteral("propertyTab"));

    QGroupBox* listPanel =
        makePanel(this, QStringLiteral("propertyListPanel"), QStringLiteral("物业卡列表"));
    m_cards = makeReportList(listPanel, QStringLiteral("wuyelv"),
                             {"卡号", "持卡人姓名", "持卡人电话", "所属部门", "注销", "备注"});
    // The card number of the current entry, where the card commands read it.
    auto* currentCardNo = new QLineEdit(listPanel);
    currentCardNo->setObjectName(QStringLiteral("wyDBEdit2"));
    currentCardNo->setReadOnly(true);
    currentCardNo->hide();
    connect(m_cards, &QTreeWidget::currentItemChanged, currentCardNo,
            [currentCardNo](QTreeWidgetItem* current) {
                currentCardNo->setText(current ? current->text(0) : QString());
            });
    (new QVBoxLayout(listPanel))->addWidget(m_cards);

    const SearchPanel search = makeSearchPanel(this, {QStringLiteral("property"),
                                                      QStringLiteral("wysearchtj"),
                                                      {"卡号", "持卡人姓名", "所属部门"},
                                                      QStringLiteral("持卡人姓名"),
                                                      QStringLiteral("wysearchcon")});

    m_add = makeButton(this, QStringLiteral("addPropertyButton"), QStringLiteral("添加物业卡信息"));
    m_modify =
        makeButton(this, QStringLiteral("modifyPropertyButton"), QStringLiteral("修改物业卡信息"));
    m_delete =
        makeButton(this, QStringLiteral("deletePropertyButton"), QStringLiteral("删除物业卡信息"));
    m_makeCard =
        makeButton(this, QStringLiteral("makePropertyCardButton"), QStringLiteral("制作物业卡"));
    m_cancel =
        makeButton(this, QStringLiteral("cancelPropertyButton"), QStringLiteral("注销撤销物业卡"));
    QGroupBox* operations = makeOperationPanel(this, QStringLiteral("propertyOperationPanel"),
                                               {m_add, m_modify, m_delete, m_makeCard, m_cancel});
    arrangeListTab(this, listPanel, search.panel, operations);
}

void PropertyTab::fillPropertyList() {
    fillReportList(m_cards, propertyListEntries(m_db));
}

} // namespace corvanta
