#pragma once

#include <QList>
#include <QStringList>
#include <QStyle>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace corvanta {

// The few kinds of control the tabs are made of, each built the one way the
// whole window uses them, so a test can find any of them by objectName.
QPushButton* makeButton(QWidget* parent, const QString& objectName, const QString& text);
// A button that shows only an icon; what it does is told by its tooltip and
// to screen readers.
QPushButton* makeIconButton(QWidget* parent, const QString& objectName, QStyle::StandardPixmap icon,
                            const QString& purpose);
QGroupBox* makePanel(QWidget* parent, const QString& objectName, const QString& title);
// A read-only list of rows with grid lines and whole-row selection.
QTreeWidget* makeReportList(QWidget* parent, const QString& objectName, const QStringList& columns);
// Replaces a report list's rows, in one batch: tens of thousands of rows
// added one at a time would keep the operator waiting.
void fillReportList(QTreeWidget* list, const QList<QStringList>& rows);
// A pick-only search-condition box with its fixed items.
QComboBox* makeConditionBox(QWidget* parent, const QString& objectName, const QStringList& items,
                            const QString& preselected);
// A list of check boxes laid out in rows of `perRow`.
QListWidget* makeCheckList(QWidget* parent, const QString& objectName, const QStringList& items,
                           int perRow);
// "01层" .. "80层", box n-1 for floor n.
QStringList floorCaptions();
QCheckBox* makeCheckBox(QWidget* parent, const QString& objectName, const QString& text);
// A field the operator may read and copy but not change, drawn on the window's
// own colour so it does not pass for one to type into, and left out by Tab.
void showAsReadOnly(QLineEdit* field);
// The buttons at the foot of a window, kept to its right edge.
QHBoxLayout* makeButtonRow(const QList<QWidget*>& buttons);

// The "搜索" panel of the list tabs: a condition box, a text field and two icon
// buttons without caption, named `<prefix>SearchButton` and `<prefix>ShowAllButton`;
// the panel itself is `<prefix>SearchPanel`.
struct SearchPanelNames {
    QString prefix;
    QString conditionBox;
    QStringList conditions;
    QString preselected; // empty: no condition chosen at start
    QString textField;
};
struct SearchPanel {
    QGroupBox* panel;
    QComboBox* condition;
    QLineEdit* text;
    QPushButton* search;
    QPushButton* showAll;
};
SearchPanel makeSearchPanel(QWidget* parent, const SearchPanelNames& names);

// The "操作面板" of a list tab: its command buttons one under the other.
QGroupBox* makeOperationPanel(QWidget* parent, const QString& objectName,
                              const QList<QPushButton*>& buttons);
// A list tab's arrangement: the list on the left, the search panel above the
// operations on the right.
void arrangeListTab(QWidget* tab, QWidget* listPanel, QWidget* searchPanel, QWidget* operations);

} // namespace corvanta
