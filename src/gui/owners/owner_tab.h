#pragma once

#include "core/records/owner_details.h"

#include <QWidget>
#include <optional>
#include <utility>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTextEdit;

namespace corvanta {

class CardRunner;
class ReportList;
struct SearchPanel;
class AddOwnerDialog;
class ModifyOwnerDialog;
class CardStore;

// Tab 3 "业主信息": the owner list `spSkinListViewYZ`, its search, the details
// of the selected owner, and add and modify through the owner windows. Every
// command acts on the card number the selected entry shows.
class OwnerTab : public QWidget {
    Q_OBJECT

public:
    OwnerTab(CardStore& db, CardRunner& runner, QWidget* parent = nullptr);

    // Add and modify open these windows, which are made after the login.
    void useWindows(AddOwnerDialog* addDialog, ModifyOwnerDialog* modifyDialog);
    ReportList* ownerList() const { return m_owners; }
    // Lists every `UserIcinfo` row and empties the details.
    void fillOwnerList();
    // Searches "即将到期" with these days: the owners whose cards expire
    // within them, soonest first, then those expired.
    void showExpiring(int days);
    // Lists the rows again as they are stored now, under the search shown,
    // keeping the selected entry and its details; StoreError when the
    // database fails.
    void refreshList();

signals:
    // "历史": the change log of the owner whose details are shown.
    void historyRequested(const QString& cardNo);

private:
    QGroupBox* buildListPanel();
    SearchPanel buildSearchPanel();
    // The owner's basic information beside the buildings and floors it may use.
    QGroupBox* buildDetailsPanel();
    QGroupBox* buildBasicInfoPanel(QGroupBox* details);
    QGroupBox* buildUsableFloorsPanel(QGroupBox* details);
    void arrangePanels(QGroupBox* listPanel, QGroupBox* searchPanel, QGroupBox* details);
    void connectControls(const SearchPanel& search);

    // The card number of the selected entry; empty when none is selected.
    QString selectedCardNo() const;
    void showSelectedDetails();
    void showFloorsOf(int building);
    void clearDetails();
    void appendEntry(const QStringList& entry);
    void updateSelected(const QStringList& entry);
    void modifySelected();
    void deleteSelected();
    void search();
    void makeCard();

    CardStore& m_db;
    CardRunner& m_runner;
    ReportList* m_owners;
    QTextEdit* m_basicInfo;
    QListWidget* m_buildings;
    QListWidget* m_floors;
    QComboBox* m_condition;
    QLineEdit* m_searchText;
    QSpinBox* m_expiryDays;
    QPushButton* m_add;
    QPushButton* m_modify;
    QPushButton* m_delete;
    QPushButton* m_makeCard;
    QPushButton* m_export;
    QPushButton* m_import;
    QPushButton* m_history;
    AddOwnerDialog* m_addDialog = nullptr;
    ModifyOwnerDialog* m_modifyDialog = nullptr;
    OwnerDetails m_details;
    // The card number of the owner whose details are shown; empty for none.
    QString m_detailsCardNo;
    // The condition and text of the search the list shows; none for all rows.
    std::optional<std::pair<QString, QString>> m_shownSearch;
    // The change log's last row when the list read its rows: a delete names
    // any change of the row after it.
    qint64 m_shownMark = 0;
};

} // namespace corvanta
