#pragma once

#include "core/records/property_rules.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace corvanta {

class CardRunner;
class CardStore;

// "物业卡": property cards in service and cancelled, moved between the two
// lists by their check boxes. The lists are stored when the window closes, in
// one go; a store that fails keeps the window open with its lists.
class PropertyCancellationDialog : public QDialog {
    Q_OBJECT

public:
    PropertyCancellationDialog(CardStore& db, CardRunner& runner, QWidget* parent);

    // Card numbers of the cancelled list as it stands.
    QStringList cancelledCardNos() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void makeBlacklistCard();

    CardStore& m_db;
    CardRunner& m_runner;
    QTreeWidget* m_inService;
    QTreeWidget* m_cancelled;
    QPushButton* m_makeCard;
    // The lists as read: storing lists another desk changed since asks again.
    PropertyCancellation m_shown;
};

} // namespace corvanta
