#pragma once

#include "gui/property_cards/property_card_dialog.h"

namespace corvanta {

class OpenedRowWatch;

// "修改物业卡信息": the holder of the card chosen on the tab. The card number
// is shown, never changed, and only the row opened is written.
class ModifyPropertyCardDialog : public PropertyCardDialog {
    Q_OBJECT

public:
    ModifyPropertyCardDialog(CardStore& db, QWidget* parent);

    // The card to show when the window opens next.
    void setCardNo(const QString& cardNo) { m_requested = cardNo; }
    // What it learns of the other desks' changes while it is open.
    OpenedRowWatch* rowWatch() const { return m_rowWatch; }

protected:
    void showEvent(QShowEvent* event) override;
    PropertySave store(PropertyFields& card) override;
    QString savedText() const override;

private:
    void load();

    QString m_requested;
    PropertyRow m_opened;
    OtherDeskEdits m_otherDesks;
    OpenedRowWatch* m_rowWatch;
};

} // namespace corvanta
