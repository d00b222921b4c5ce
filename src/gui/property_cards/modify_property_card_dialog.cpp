#include "gui/property_cards/modify_property_card_dialog.h"

#include "gui/widgets/opened_row_watch.h"
#include "gui/widgets/other_desk_boxes.h"
#include "gui/widgets/store_guard.h"

#include <QLineEdit>
#include <QShowEvent>

namespace corvanta {

namespace {

// The card's stored columns as this window captions them.
QString propertyFieldCaption(const QString& column) {
    using namespace property_card_columns;
    static const QMap<QString, QString> captions{
        {kHolderName, QStringLiteral("持卡人姓名")},
        {kHolderTel, QStringLiteral("持卡人电话")},
        {kDepartment, QStringLiteral("所属部门")},
        {kRemark, QStringLiteral("备注信息")},
    };
    return captions.value(column, column);
}

} // namespace

ModifyPropertyCardDialog::ModifyPropertyCardDialog(CardStore& db, QWidget* parent)
    : PropertyCardDialog(db, QStringLiteral("TModifywyForm"), QStringLiteral("修改物业卡信息"),
                         new QLineEdit, parent) {
    m_cardNo->setReadOnly(true);
    m_cardNo->setEnabled(false);
    m_rowWatch = new OpenedRowWatch(
        db, property_card_columns::kTable,
        [&db](const QString& cardNo) { return loadPropertyCard(db, cardNo).has_value(); }, this);
}

void ModifyPropertyCardDialog::showEvent(QShowEvent* event) {
    PropertyCardDialog::showEvent(event);
    // Only an opening resets the window; coming back from minimised keeps what is typed.
    if (event->spontaneous())
        return;
    load();
}

void ModifyPropertyCardDialog::load() {
    // Until the row is found, saving finds nothing to write; the window never
    // shows what it held for another card.
    m_opened = {};
    showFields({m_requested, {}, {}, {}, {}});
    std::optional<PropertyRow> row;
    if (!guardStore(this, [&] {
            m_rowWatch->opening(m_requested);
            row = loadPropertyCard(m_db, m_requested);
        }))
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

PropertySave ModifyPropertyCardDialog::store(PropertyFields& card) {
    m_otherDesks = {};
    // A save refused after a restore has told why already.
    PropertySave outcome = PropertySave::Conflict;
    if (!m_rowWatch->unlessRestored(
            [&] { outcome = modifyPropertyCard(m_db, m_opened, card, &m_otherDesks); },
            [this] { load(); }))
        return outcome;
    if (outcome == PropertySave::Conflict &&
        refuseForOtherDesk(this, m_otherDesks, propertyFieldCaption))
        load();
    // The list shows the card as stored, the other desks' changes included.
    if (outcome == PropertySave::Saved && m_otherDesks.merged)
        if (const std::optional<PropertyRow> stored = loadPropertyCard(m_db, card.cardNo))
            card = stored->fields;
    return outcome;
}

QString ModifyPropertyCardDialog::savedText() const {
    return corvanta::savedText(QStringLiteral("修改物业卡信息成功!"), m_otherDesks);
}

} // namespace corvanta
