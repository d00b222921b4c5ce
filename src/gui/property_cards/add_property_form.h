#pragma once

#include "gui/property_cards/property_card_form.h"

namespace corvanta {

class HintLineEdit;

// "添加物业卡信息": a new property card, not cancelled.
class TAddwycardForm : public PropertyCardForm {
    Q_OBJECT

public:
    TAddwycardForm(TDM4& db, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;
    PropertySave store(const PropertyFields& card) override;
    QString savedText() const override;
};

} // namespace corvanta
