#pragma once

#include <QWidget>
#include <optional>
#include <utility>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace corvanta {

class CardRunner;
class ReportList;
class AddPropertyCardDialog;
class CardStore;
class ModifyPropertyCardDialog;
class PropertyCancellationDialog;
struct PropertyFields;

// Tab 4 "物业卡": the property-card list `wuyelv`, its search and operations.
// Every command acts on the card number the selected entry shows.
class PropertyTab : public QWidget {
    Q_OBJECT

public:
    PropertyTab(CardStore& db, CardRunner& runner, QWidget* parent = nullptr);

    ReportList* propertyList() const { return m_cards; }
    // Lists every `wuyecard` row.
    void fillPropertyList();
    // Lists the rows again as they are stored now, under the search shown,
    // keeping the selected entry; StoreError when the database fails.
    void refreshList();

    // Add, modify and cancel open these windows, which are made after the login.
    void useWindows(AddPropertyCardDialog* addDialog, ModifyPropertyCardDialog* modifyDialog,
                    PropertyCancellationDialog* cancelDialog);

private:
    // The card number shown in the row.
    QString cardNoAt(int row) const;
    // Keeps the hidden card-number field on the current entry.
    void showCurrentCardNo();
    void openAdd();
    void appendEntry(const PropertyFields& card);
    void modifySelected();
    void updateSelected(const PropertyFields& card);
    void deleteSelected();
    void search();
    void showAll();
    void makePropertyCard();
    void openCancellation();

    CardStore& m_db;
    CardRunner& m_runner;
    ReportList* m_cards;
    QLineEdit* m_currentCardNo;
    QComboBox* m_condition;
    QLineEdit* m_searchText;
    QPushButton* m_makeCard;
    AddPropertyCardDialog* m_addDialog = nullptr;
    ModifyPropertyCardDialog* m_modifyDialog = nullptr;
    PropertyCancellationDialog* m_cancelDialog = nullptr;
    // The condition and text of the search the list shows; none for all rows.
    std::optional<std::pair<QString, QString>> m_shownSearch;
    // The change log's last row when the list read its rows: a delete names
    // any change of the row after it.
    qint64 m_shownMark = 0;
};

} // namespace corvanta
