#pragma once

#include "gui/property_cards/property_card_dialog.h"

namespace corvanta {

class HintLineEdit;

// "添加物业卡信息": a new property card, not cancelled.
class AddPropertyCardDialog : public PropertyCardDialog {
    Q_OBJECT

public:
    AddPropertyCardDialog(CardStore& db, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;
    PropertySave store(PropertyFields& card) override;
    QString savedText() const override;
};

} // namespace corvanta
