#pragma once

#include <QStringList>
#include <QWidget>

class QDateEdit;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTimeEdit;

namespace corvanta {

class HintLineEdit;
struct OwnerFields;

// Page "业主信息" of the add and modify owner windows: the basic fields, the
// three limit groups switched on by the check box in their heading, and the
// remark. The card number and the use count take digits only.
class OwnerInfoPage : public QWidget {
    Q_OBJECT

public:
    struct Labels {
        QString basicTitle;
        QString cardNo;
        // What the card-number box shows while it is empty; none for a read-only number.
        QString cardNoHint;
    };

    OwnerInfoPage(const Labels& labels, QWidget* parent);

    HintLineEdit* cardNoField() const { return m_cardNo; }
    QLineEdit* useCountField() const { return m_useCount; }

    // Everything but the buildings.
    void readInto(OwnerFields& owner) const;
    // A limit that is off shows its neutral values. Returns the names of the
    // stored dates and times that did not parse and show their defaults.
    QStringList showOwner(const OwnerFields& owner);
    // A new owner: basic fields, limits and remark start empty; the time
    // window and the weekdays keep what they held last time.
    void startNewOwner(const QString& cardNo);

private:
    void showWeekMask(const QString& mask);
    QString weekMask() const;

    HintLineEdit* m_cardNo;
    QLineEdit* m_name;
    QLineEdit* m_tel;
    QLineEdit* m_address;
    QGroupBox* m_useCountGroup;
    QLineEdit* m_useCount;
    QGroupBox* m_expiryGroup;
    QDateEdit* m_expiryDate;
    QGroupBox* m_windowGroup;
    QTimeEdit* m_startTime;
    QTimeEdit* m_endTime;
    QListWidget* m_weekdays;
    QPlainTextEdit* m_remark;
};

} // namespace corvanta
