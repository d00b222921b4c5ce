/*
 * Builds the form that the add and modify property-card windows share. The card-number field comes
 * from the subclass; the holder fields are capped at the record limits. Saving reads the fields,
 * hands them to the subclass's store() inside guardStore and acts on the outcome. Only Saved shows
 * savedText, emits cardStored and closes the window. Any other outcome leaves the window open,
 * with at most one box built from propertySaveMessage.
 */
#include "gui/property_cards/property_card_dialog.h"

#include "core/base/record_limits.h"
#include "gui/widgets/store_guard.h"
#include "gui/widgets/tab_widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// Each holder field refuses typing past maxLength, so a stored value never exceeds its record
// limit.
QLineEdit* makeField(QWidget* parent, const QString& objectName, int maxLength) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setMaxLength(maxLength);
    return field;
}

} // namespace

PropertyCardDialog::PropertyCardDialog(CardStore& db, const QString& className,
                                       const QString& caption, QLineEdit* cardNo, QWidget* parent)
    : QDialog(parent), m_db(db), m_cardNo(cardNo) {
    setObjectName(className);
    setWindowTitle(caption);
    setModal(true);

    // The field is created by the subclass without a parent, so the dialog takes ownership here.
    // That field is a hint field for add and a plain line edit for modify.
    m_cardNo->setParent(this);
    m_cardNo->setObjectName(QStringLiteral("wyicno"));
    m_name = makeField(this, QStringLiteral("wyName"), kPersonNameLength);
    m_tel = makeField(this, QStringLiteral("wyTel"), kTelLength);
    m_department = makeField(this, QStringLiteral("wyAddress"), kDepartmentLength);
    m_remark = new QPlainTextEdit(this);
    m_remark->setObjectName(QStringLiteral("wybzinfo"));
    // A remark is typed on its own; Tab goes on to the next control.
    m_remark->setTabChangesFocus(true);
    // Fixes the remark box at five text lines of the dialog's font.
    m_remark->setFixedHeight(fontMetrics().height() * 5);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("* 物业卡编号："), m_cardNo);
    form->addRow(QStringLiteral("持卡人姓名："), m_name);
    form->addRow(QStringLiteral("持卡人电话："), m_tel);
    form->addRow(QStringLiteral("所属部门："), m_department);
    form->addRow(QStringLiteral("备注信息："), m_remark);

    QPushButton* saveButton =
        makeButton(this, QStringLiteral("saveButton"), QStringLiteral("保存"));
    QPushButton* cancelButton =
        makeButton(this, QStringLiteral("cancelButton"), QStringLiteral("取消"));
    connect(saveButton, &QPushButton::clicked, this, &PropertyCardDialog::save);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(makeButtonRow({saveButton, cancelButton}));
    setMinimumWidth(360);
}

PropertyFields PropertyCardDialog::fields() const {
    return {m_cardNo->text(), m_name->text(), m_tel->text(), m_department->text(),
            m_remark->toPlainText()};
}

void PropertyCardDialog::showFields(const PropertyFields& card) {
    m_cardNo->setText(card.cardNo);
    m_name->setText(card.name);
    m_tel->setText(card.tel);
    m_department->setText(card.department);
    m_remark->setPlainText(card.remark);
}

void PropertyCardDialog::clearHolder() {
    m_name->clear();
    m_tel->clear();
    m_department->clear();
    m_remark->clear();
}

void PropertyCardDialog::save() {
    // The card is passed by reference because store() may replace it. Modify, for example, reloads
    // the stored row after merging other desks' edits, so cardStored carries what was actually
    // stored.
    PropertyFields card = fields();
    PropertySave outcome = PropertySave::NotFound;
    // When guardStore returns false the store failed and has already been reported; the window
    // stays open with what was typed.
    if (!guardStore(this, [&] { outcome = store(card); }))
        return;
    if (outcome == PropertySave::Saved) {
        MessageBox::notice(this, savedText());
        // The signal fires after the notice is closed and before accept(), so the tab updates its
        // list while the window is still open.
        emit cardStored(card);
        accept();
        return;
    }
    const PropertySaveMessage message = propertySaveMessage(outcome);
    // An outcome whose message text is empty gets no box here, and the window stays open without a
    // further word.
    if (message.text.isEmpty())
        return;
    if (message.warning)
        MessageBox::warning(this, message.text);
    else
        MessageBox::notice(this, message.text);
}

} // namespace corvanta
