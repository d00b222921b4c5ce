#pragma once

#include "core/records/owner_details.h"

#include <QObject>

class QComboBox;
class QLineEdit;
class QListWidget;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace corvanta {

class TAyzinfoForm;
class TModifyzinfoForm;
class TDM4;

// The behaviour of the owner tab's controls ("业主信息"): the details of the
// selected owner, add and modify through the owner windows, delete, search
// and show-all. The tab lays the controls out; they are found here by name.
// Every command acts on the card number the selected entry shows.
class OwnerTabCommands : public QObject {
    Q_OBJECT

public:
    OwnerTabCommands(TDM4& db, QWidget* tab, TAyzinfoForm* addForm, TModifyzinfoForm* modifyForm);

private:
    QTreeWidgetItem* selectedEntry() const;
    void showSelectedDetails();
    void showFloorsOf(int building);
    void clearDetails();
    void appendEntry(const QStringList& entry);
    void updateSelected(const QStringList& entry);
    void modifySelected();
    void deleteSelected();
    void showEntries(const QList<QStringList>& entries);
    void search();
    void showAll();

    TDM4& m_db;
    QWidget* m_tab;
    QTreeWidget* m_owners;
    QTextEdit* m_basicInfo;
    QListWidget* m_buildings;
    QListWidget* m_floors;
    QComboBox* m_condition;
    QLineEdit* m_text;
    TAyzinfoForm* m_addForm;
    TModifyzinfoForm* m_modifyForm;
    OwnerDetails m_details;
};

} // namespace corvanta
