#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace corvanta {

class CardRunner;
class TDM4;

// "物业卡": property cards in service and cancelled, moved between the two
// lists by their check boxes. The lists are stored when the window closes, in
// one go; a store that fails keeps the window open with its lists.
class TzxwuyeForm : public QDialog {
    Q_OBJECT

public:
    TzxwuyeForm(TDM4& db, CardRunner& runner, QWidget* parent);

    // Card numbers of the cancelled list as it stands.
    QStringList cancelledCardNos() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void makeBlacklistCard();

    TDM4& m_db;
    CardRunner& m_runner;
    QTreeWidget* m_inService;
    QTreeWidget* m_cancelled;
    QPushButton* m_makeCard;
};

} // namespace corvanta
