#pragma once

#include "core/records/property_rules.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace corvanta {

class CardStore;

// What the add and modify property-card windows share: the card number,
// holder, telephone, department and remark, and "保存"/"取消". A subclass
// decides what saving does.
class PropertyCardDialog : public QDialog {
    Q_OBJECT

public:
    PropertyCardDialog(CardStore& db, const QString& className, const QString& caption,
                       QLineEdit* cardNo, QWidget* parent);

signals:
    void cardStored(const corvanta::PropertyFields& card);

protected:
    PropertyFields fields() const;
    void showFields(const PropertyFields& card);
    void clearHolder();
    // Stores the fields; the window closes only when this returns Saved.
    virtual PropertySave store(PropertyFields& card) = 0;
    virtual QString savedText() const = 0;

    CardStore& m_db;
    QLineEdit* m_cardNo;

private:
    void save();

    QLineEdit* m_name;
    QLineEdit* m_tel;
    QLineEdit* m_department;
    QPlainTextEdit* m_remark;
};

} // namespace corvanta
