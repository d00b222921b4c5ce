#include "gui/owners/owner_tab.h"

#include "core/records/list_entries.h"
#include "gui/widgets/tab_widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvanta {

OwnerTab::OwnerTab(TDM4& db, QWidget* parent) : QWidget(parent), m_db(db) {
    setObjectName(QStringLiteral("ownerTab"));

    QGroupBox* listPanel =
        makePanel(this, QStringLiteral("ownerListPanel"), QStringLiteral("业主卡列表"));
    m_owners =
        makeReportList(listPanel, QStringLiteral("spSkinListViewYZ"), {"卡号", "姓名", "住址"});
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(
        makeButton(listPanel, QStringLiteral("addOwnerButton"), QStringLiteral("添加")));
    buttons->addWidget(
        makeButton(listPanel, QStringLiteral("modifyOwnerButton"), QStringLiteral("修改")));
    buttons->addWidget(
        makeButton(listPanel, QStringLiteral("deleteOwnerButton"), QStringLiteral("删除")));
    buttons->addWidget(
        makeButton(listPanel, QStringLiteral("makeOwnerCardButton"), QStringLiteral("制卡")));
    auto* listLayout = new QVBoxLayout(listPanel);
    listLayout->addWidget(m_owners, 1);
    listLayout->addLayout(buttons);

    QGroupBox* searchPanel = makeSearchPanel(this, {QStringLiteral("owner"),
                                                    QStringLiteral("searchtj"),
                                                    {"卡号", "姓名", "住址", "设备"},
                                                    QStringLiteral("姓名"),
                                                    QStringLiteral("searchcon")});

    QGroupBox* details =
        makePanel(this, QStringLiteral("ownerInfoPanel"), QStringLiteral("业主信息"));
    QGroupBox* basic =
        makePanel(details, QStringLiteral("ownerBasicPanel"), QStringLiteral("基本信息"));
    auto* basicText = new QTextEdit(basic);
    basicText->setObjectName(QStringLiteral("yzbasicinfo"));
    basicText->setReadOnly(true);
    (new QVBoxLayout(basic))->addWidget(basicText);

    QGroupBox* usable =
        makePanel(details, QStringLiteral("ownerFloorsPanel"), QStringLiteral("可用楼宇及楼层"));
    auto* buildings = new QListWidget(usable);
    buildings->setObjectName(QStringLiteral("yzkzqinfo"));
    auto* floors = new QListWidget(usable);
    floors->setObjectName(QStringLiteral("lclb"));
    floors->setFlow(QListView::LeftToRight);
    floors->setWrapping(true);
    floors->setResizeMode(QListView::Adjust);
    floors->setGridSize(QSize(floors->fontMetrics().horizontalAdvance(QStringLiteral("80层")) + 16,
                              floors->fontMetrics().height() + 4));
    auto* usableLayout = new QGridLayout(usable);
    usableLayout->addWidget(new QLabel(QStringLiteral("可用楼宇："), usable), 0, 0);
    usableLayout->addWidget(new QLabel(QStringLiteral("可用楼层："), usable), 0, 1);
    usableLayout->addWidget(buildings, 1, 0);
    usableLayout->addWidget(floors, 1, 1);
    usableLayout->setColumnStretch(1, 2);

    auto* detailsLayout = new QHBoxLayout(details);
    detailsLayout->addWidget(basic, 1);
    detailsLayout->addWidget(usable, 2);

    auto* top = new QHBoxLayout;
    top->addWidget(listPanel, 1);
    top->addWidget(searchPanel, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 3);
    layout->addWidget(details, 2);
}

void OwnerTab::fillOwnerList() {
    fillReportList(m_owners, ownerListEntries(m_db));
    findChild<QTextEdit*>(QStringLiteral("yzbasicinfo"))->clear();
    findChild<QListWidget*>(QStringLiteral("yzkzqinfo"))->clear();
    findChild<QListWidget*>(QStringLiteral("lclb"))->clear();
}

} // namespace corvanta
