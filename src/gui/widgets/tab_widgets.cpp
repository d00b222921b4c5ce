/*
 * Builds the standard controls of the tabs, each with its objectName set, and puts them together
 * into the search panel, the operation panel and the list-tab arrangement. CheckGrid keeps its
 * check boxes in evenly spread cells: makeCheckList gives it a cell size from the widest caption,
 * fitCells turns that into a minimum size, and each resize widens the cells to share out the room.
 * The layout helpers return panels or layouts for the caller to place; a layout made without a
 * parent belongs to whatever layout or widget takes it.
 */
#include "gui/widgets/tab_widgets.h"

#include "gui/widgets/report_list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace corvanta {

QPushButton* makeButton(QWidget* parent, const QString& objectName, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    return button;
}

QPushButton* makeIconButton(QWidget* parent, const QString& objectName, QStyle::StandardPixmap icon,
                            const QString& purpose) {
    QPushButton* button = makeButton(parent, objectName, QString());
    // The icon comes from the parent's style, so parent must not be null here.
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(purpose);
    button->setAccessibleName(purpose);
    return button;
}

QGroupBox* makePanel(QWidget* parent, const QString& objectName, const QString& title) {
    auto* panel = new QGroupBox(title, parent);
    panel->setObjectName(objectName);
    return panel;
}

QTreeWidget* makeReportList(QWidget* parent, const QString& objectName,
                            const QStringList& columns) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(objectName);
    list->setHeaderLabels(columns);
    // A QTreeWidget is a QTreeView, so it takes the shared report look.
    showAsReport(list);
    return list;
}

QComboBox* makeConditionBox(QWidget* parent, const QString& objectName, const QStringList& items,
                            const QString& preselected) {
    auto* box = new QComboBox(parent);
    box->setObjectName(objectName);
    box->addItems(items);
    // indexOf gives -1 when preselected is not among the items, and index -1 leaves the box with
    // no item chosen.
    box->setCurrentIndex(items.indexOf(preselected));
    return box;
}

namespace {

// A check list whose boxes spread over the room it is given, perRow to a
// row, so a large window shows them larger apart instead of an empty margin.
class CheckGrid : public QListWidget {
public:
    CheckGrid(int perRow, QWidget* parent) : QListWidget(parent), m_perRow(perRow) {}

    // Must run after the items are in, since the row count comes from count(): 80 boxes at 10 a
    // row give 8 rows, and with 60-pixel cells the list is at least 610 pixels plus the frame
    // wide.
    void fitCells(const QSize& smallest) {
        m_smallest = smallest;
        const int rows = (count() + m_perRow - 1) / m_perRow;
        const int frame = 2 * frameWidth() + 8;
        setMinimumSize(smallest.width() * m_perRow + m_perRow + frame,
                       smallest.height() * rows + frame);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        // At least one row, so an empty list does not divide by zero below.
        const int rows = std::max(1, int((count() + m_perRow - 1) / m_perRow));
        // A few pixels to spare, or a row would wrap one box early.
        const QSize room = viewport()->size() - QSize(m_perRow + 4, 4);
        // Example: a viewport 614 wide with 10 to a row leaves 600, so each cell is 60 wide,
        // unless the smallest cell is wider.
        setGridSize(QSize(std::max(m_smallest.width(), room.width() / m_perRow),
                          std::max(m_smallest.height(), room.height() / rows)));
        QListWidget::resizeEvent(event);
    }

private:
    int m_perRow;
    QSize m_smallest;
};

} // namespace

QListWidget* makeCheckList(QWidget* parent, const QString& objectName, const QStringList& items,
                           int perRow) {
    auto* list = new CheckGrid(perRow, parent);
    list->setObjectName(objectName);
    list->setFlow(QListView::LeftToRight);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    // Every box is always in sight: the list is never smaller than its boxes.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    int widest = 0;
    for (const QString& text : items) {
        auto* item = new QListWidgetItem(text, list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(text));
    }
    // Every cell has the same size, taken from the widest caption, so the boxes line up in
    // columns.
    const QSize cell(widest + 32, list->fontMetrics().height() + 6);
    list->setGridSize(cell);
    list->fitCells(cell);
    return list;
}

QStringList floorCaptions() {
    QStringList captions;
    for (int floor = 1; floor <= 80; ++floor)
        captions << QStringLiteral("%1层").arg(floor, 2, 10, QLatin1Char('0'));
    return captions;
}

QCheckBox* makeCheckBox(QWidget* parent, const QString& objectName, const QString& text) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(objectName);
    return box;
}

void showAsReadOnly(QLineEdit* field) {
    field->setReadOnly(true);
    // Tab passes it by; a click still reaches it, to copy its text.
    field->setFocusPolicy(Qt::ClickFocus);
    QPalette colours = field->palette();
    // The Disabled group keeps its own colours.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        colours.setColor(group, QPalette::Base, colours.color(group, QPalette::Window));
    field->setPalette(colours);
}

SearchPanel makeSearchPanel(QWidget* parent, const SearchPanelNames& names) {
    QGroupBox* panel =
        makePanel(parent, names.prefix + QStringLiteral("SearchPanel"), QStringLiteral("搜索"));
    // Made in reading order, which is the order Tab takes.
    QComboBox* condition =
        makeConditionBox(panel, names.conditionBox, names.conditions, names.preselected);
    auto* text = new QLineEdit(panel);
    text->setObjectName(names.textField);
    QPushButton* search = makeIconButton(panel, names.prefix + QStringLiteral("SearchButton"),
                                         QStyle::SP_FileDialogContentsView, QStringLiteral("搜索"));
    QPushButton* showAll = makeIconButton(panel, names.prefix + QStringLiteral("ShowAllButton"),
                                          QStyle::SP_BrowserReload, QStringLiteral("显示全部"));
    // Enter in the text field searches, as the button does.
    QObject::connect(text, &QLineEdit::returnPressed, search, &QPushButton::click);

    // Row 0 holds the condition and row 1 the text, each over columns 1 and 2; row 2 puts the two
    // buttons under them.
    auto* layout = new QGridLayout(panel);
    layout->addWidget(new QLabel(QStringLiteral("搜索条件"), panel), 0, 0);
    layout->addWidget(condition, 0, 1, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("搜索内容"), panel), 1, 0);
    layout->addWidget(text, 1, 1, 1, 2);
    layout->addWidget(search, 2, 1);
    layout->addWidget(showAll, 2, 2);
    return {panel, condition, text, search, showAll};
}

void fillReportList(QTreeWidget* list, const QList<QStringList>& rows) {
    // All items are built before clear(), and addTopLevelItems then inserts them in one batch.
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const QStringList& row : rows)
        items << new QTreeWidgetItem(row);
    list->clear();
    list->addTopLevelItems(items);
}

QHBoxLayout* makeButtonRow(const QList<QWidget*>& buttons) {
    auto* row = new QHBoxLayout;
    // The stretch comes first, so it takes the spare width and pushes the buttons to the right
    // edge.
    row->addStretch();
    for (QWidget* button : buttons)
        row->addWidget(button);
    return row;
}

QGroupBox* makeOperationPanel(QWidget* parent, const QString& objectName,
                              const QList<QPushButton*>& buttons) {
    QGroupBox* panel = makePanel(parent, objectName, QStringLiteral("操作面板"));
    auto* layout = new QVBoxLayout(panel);
    for (QPushButton* button : buttons)
        layout->addWidget(button);
    // The closing stretch keeps the buttons packed at the top.
    layout->addStretch();
    return panel;
}

void arrangeListTab(QWidget* tab, QWidget* listPanel, QWidget* searchPanel, QWidget* operations) {
    // The list takes all spare width; in the side column the operations panel takes the spare
    // height, leaving the search panel its natural size.
    auto* side = new QVBoxLayout;
    side->addWidget(searchPanel);
    side->addWidget(operations, 1);
    auto* layout = new QHBoxLayout(tab);
    layout->addWidget(listPanel, 1);
    layout->addLayout(side);
}

} // namespace corvanta
