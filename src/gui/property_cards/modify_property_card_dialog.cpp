#include "gui/property_cards/modify_property_card_dialog.h"

#include "gui/widgets/store_guard.h"

#include <QLineEdit>
#include <QShowEvent>

namespace corvanta {

ModifyPropertyCardDialog::ModifyPropertyCardDialog(CardStore& db, QWidget* parent)
    : PropertyCardDialog(db, QStringLiteral("TModifywyForm"), QStringLiteral("修改物业卡信息"),
                         new QLineEdit, parent) {
    m_cardNo->setReadOnly(true);
    m_cardNo->setEnabled(false);
}

void ModifyPropertyCardDialog::showEvent(QShowEvent* event) {
    PropertyCardDialog::showEvent(event);
    // Only an opening resets the window; coming back from minimised keeps what is typed.
    if (event->spontaneous())
        return;
    // Until the row is found, saving finds nothing to write; the window never
    // shows what it held for another card.
    m_opened = {};
    showFields({m_requested, {}, {}, {}, {}});
    std::optional<PropertyRow> row;
    if (!guardStore(this, [&] { row = loadPropertyCard(m_db, m_requested); }))
        return;
    if (!row) {
        // Deleted meanwhile, by another desk perhaps: nothing here to change.
        MessageBox::warning(this, QStringLiteral("未找到该物业卡信息，可能已被删除!"));
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    m_opened = *row;
    showFields(row->fields);
}

PropertySave ModifyPropertyCardDialog::store(const PropertyFields& card) {
    return modifyPropertyCard(m_db, m_opened, card);
}

QString ModifyPropertyCardDialog::savedText() const {
    return QStringLiteral("修改物业卡信息成功!");
}

} // namespace corvanta
