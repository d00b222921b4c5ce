#include "gui/property_cards/add_property_card_dialog.h"

#include "core/base/record_limits.h"
#include "gui/widgets/hint_line_edit.h"

#include <QRegularExpressionValidator>
#include <QShowEvent>

namespace corvanta {

namespace {

// Digits only, as many as a card number has; the longer hint is put in by the
// window, not typed.
HintLineEdit* makeCardNoField() {
    auto* field = new HintLineEdit(propertyCardNoPlaceholder());
    field->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(kPropertyCardNoDigits)), field));
    return field;
}

} // namespace

AddPropertyCardDialog::AddPropertyCardDialog(CardStore& db, QWidget* parent)
    : PropertyCardDialog(db, QStringLiteral("TAddwycardForm"), QStringLiteral("添加物业卡信息"),
                         makeCardNoField(), parent) {}

void AddPropertyCardDialog::showEvent(QShowEvent* event) {
    PropertyCardDialog::showEvent(event);
    // Only an opening resets the window; coming back from minimised keeps what is typed.
    if (event->spontaneous())
        return;
    m_cardNo->setText(propertyCardNoPlaceholder());
    clearHolder();
}

PropertySave AddPropertyCardDialog::store(PropertyFields& card) {
    return addPropertyCard(m_db, card);
}

QString AddPropertyCardDialog::savedText() const {
    return QStringLiteral("保存物业卡信息成功!");
}

} // namespace corvanta
