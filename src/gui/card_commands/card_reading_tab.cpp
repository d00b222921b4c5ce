#include "gui/card_commands/card_reading_tab.h"

#include "gui/widgets/tab_widgets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace corvanta {

CardReadingTab::CardReadingTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cardReadingTab"));

    QGroupBox* panel = makePanel(this, QStringLiteral("cardInfoPanel"), QStringLiteral("卡信息"));
    auto* content = new QTextEdit(panel);
    content->setObjectName(QStringLiteral("iccontent"));
    content->setReadOnly(true);
    content->setLineWrapMode(QTextEdit::NoWrap);
    content->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    content->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(content);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(
        makeButton(this, QStringLiteral("readCardButton"), QStringLiteral("读取IC卡信息")));
    buttons->addWidget(
        makeButton(this, QStringLiteral("clearContentButton"), QStringLiteral("清空内容")));
    buttons->addWidget(
        makeButton(this, QStringLiteral("copyCardButton"), QStringLiteral("IC卡复制")));
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addLayout(buttons);
}

} // namespace corvanta
