/*
 * Builds the owner page of the add and modify windows and moves an owner's fields between its
 * controls and an OwnerFields record. The constructor makes every control once and lays out the
 * basic fields, three checkable limit groups and the remark. readInto copies the controls out as
 * text, with dates and times in kDateForm and kTimeForm, and showOwner parses them back with the
 * same forms, so a value written by readInto reads back unchanged. The weekday boxes travel as a
 * string of '1' and '0', one character per box in list order.
 */
#include "gui/owners/owner_info_page.h"

#include "core/base/clock.h"
#include "core/base/record_limits.h"
#include "core/records/owner_rules.h"
#include "gui/widgets/hint_line_edit.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// Shared by the date edit, readInto and showOwner; a stored date parses back only if it was
// written in this same form.
const QString kDateForm = QStringLiteral("yyyy/MM/dd");
const QString kTimeForm = QStringLiteral("HH:mm:ss");

QLineEdit* makeField(QWidget* parent, const QString& objectName, int maxLength) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setMaxLength(maxLength);
    return field;
}

// QRegularExpressionValidator needs the whole text to match, so with maxDigits 4 the texts "0" and
// "1234" are accepted while "12a" and "12345" are refused. The validator is a child of the field
// and goes away with it.
void acceptDigitsOnly(QLineEdit* field, int maxDigits) {
    field->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(maxDigits)), field));
}

// Starts unchecked, so a limit is off until its heading is ticked; an unchecked checkable
// QGroupBox disables the controls inside it.
QGroupBox* makeLimitGroup(QWidget* parent, const QString& objectName, const QString& title) {
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(objectName);
    group->setCheckable(true);
    group->setChecked(false);
    return group;
}

QTimeEdit* makeTime(QWidget* parent, const QString& objectName, const QTime& time) {
    auto* edit = new QTimeEdit(time, parent);
    edit->setObjectName(objectName);
    edit->setDisplayFormat(kTimeForm);
    return edit;
}

} // namespace

OwnerInfoPage::OwnerInfoPage(const Labels& labels, QWidget* parent) : QWidget(parent) {
    auto* basic = new QGroupBox(labels.basicTitle, this);
    // kOwnerCardNoDigits at most; the longer hint is put in by the box, not typed.
    m_cardNo = new HintLineEdit(labels.cardNoHint, basic);
    m_cardNo->setObjectName(QStringLiteral("Yzicno"));
    acceptDigitsOnly(m_cardNo, kOwnerCardNoDigits);
    m_name = makeField(basic, QStringLiteral("YzName"), kPersonNameLength);
    m_tel = makeField(basic, QStringLiteral("YzTel"), kTelLength);
    m_address = makeField(basic, QStringLiteral("YzAddress"), kAddressLength);
    auto* basicLayout = new QFormLayout(basic);
    basicLayout->addRow(labels.cardNo, m_cardNo);
    basicLayout->addRow(QStringLiteral("业主姓名："), m_name);
    basicLayout->addRow(QStringLiteral("业主电话："), m_tel);
    basicLayout->addRow(QStringLiteral("业主地址："), m_address);

    m_useCountGroup = makeLimitGroup(this, QStringLiteral("csxz"), QStringLiteral("次数限制"));
    m_useCount = makeField(m_useCountGroup, QStringLiteral("yxcount"), kUseCountDigits);
    acceptDigitsOnly(m_useCount, kUseCountDigits);
    (new QFormLayout(m_useCountGroup))->addRow(QStringLiteral("有效次数："), m_useCount);

    m_expiryGroup = makeLimitGroup(this, QStringLiteral("yxqxz"), QStringLiteral("有效期限制"));
    m_expiryDate = new QDateEdit(m_expiryGroup);
    m_expiryDate->setObjectName(QStringLiteral("yxdate"));
    m_expiryDate->setDisplayFormat(kDateForm);
    (new QFormLayout(m_expiryGroup))->addRow(QStringLiteral("有效期至："), m_expiryDate);

    m_windowGroup =
        makeLimitGroup(this, QStringLiteral("weekGB"), QStringLiteral("星期和时段设置"));
    // These times stay until showOwner or the operator changes them; startNewOwner does not touch
    // them.
    m_startTime = makeTime(m_windowGroup, QStringLiteral("Yzstime"), QTime(1, 0));
    m_endTime = makeTime(m_windowGroup, QStringLiteral("Yzetime"), QTime(23, 59));
    m_weekdays = new QListWidget(m_windowGroup);
    m_weekdays->setObjectName(QStringLiteral("Yzweek"));
    m_weekdays->setFlow(QListView::LeftToRight);
    m_weekdays->setWrapping(true);
    m_weekdays->setResizeMode(QListView::Adjust);
    // With no selection a click only toggles the check box of a day.
    m_weekdays->setSelectionMode(QAbstractItemView::NoSelection);
    // Box k stands for mask position k+1: Sunday first, Monday last.
    for (const char* day : {"星期日", "星期六", "星期五", "星期四", "星期三", "星期二", "星期一"}) {
        auto* item = new QListWidgetItem(QString::fromUtf8(day), m_weekdays);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Each cell is the width of the label 星期日 plus room for its check box, and the list is fixed
    // to seven cells plus a margin: with a label 50 pixels wide a cell is 86 wide and the list
    // 618.
    m_weekdays->setGridSize(QSize(fontMetrics().horizontalAdvance(QStringLiteral("星期日")) + 36,
                                  fontMetrics().height() + 8));
    // One row of seven boxes.
    m_weekdays->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_weekdays->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_weekdays->setFixedSize(m_weekdays->gridSize().width() * 7 + 16,
                             m_weekdays->gridSize().height() + 8);
    // Each label right beside its field; what room is left stays to the right.
    auto* times = new QHBoxLayout;
    times->addWidget(m_startTime);
    times->addSpacing(16);
    times->addWidget(new QLabel(QStringLiteral("截止时间："), m_windowGroup));
    times->addWidget(m_endTime);
    times->addStretch();
    auto* windowLayout = new QGridLayout(m_windowGroup);
    windowLayout->addWidget(new QLabel(QStringLiteral("起始时间："), m_windowGroup), 0, 0);
    windowLayout->addLayout(times, 0, 1);
    windowLayout->addWidget(new QLabel(QStringLiteral("星期限制："), m_windowGroup), 1, 0);
    windowLayout->addWidget(m_weekdays, 1, 1, Qt::AlignLeft);

    auto* remarkGroup = new QGroupBox(QStringLiteral("备注信息"), this);
    m_remark = new QPlainTextEdit(remarkGroup);
    m_remark->setObjectName(QStringLiteral("Yzbzinfo"));
    // A remark is typed on its own; Tab goes on to the next control.
    m_remark->setTabChangesFocus(true);
    // Four text lines tall, whatever the font.
    m_remark->setFixedHeight(fontMetrics().height() * 4);
    (new QVBoxLayout(remarkGroup))->addWidget(m_remark);

    auto* limits = new QHBoxLayout;
    limits->addWidget(m_useCountGroup, 1);
    limits->addWidget(m_expiryGroup, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(basic);
    layout->addLayout(limits);
    layout->addWidget(m_windowGroup);
    layout->addWidget(remarkGroup);
}

// Copies every control as text whether or not its group is ticked; the On flags tell which limits
// apply. The use count goes out as typed, so it may be empty.
void OwnerInfoPage::readInto(OwnerFields& owner) const {
    owner.cardNo = m_cardNo->text();
    owner.name = m_name->text();
    owner.tel = m_tel->text();
    owner.address = m_address->text();
    owner.useCountOn = m_useCountGroup->isChecked();
    owner.useCount = m_useCount->text();
    owner.expiryOn = m_expiryGroup->isChecked();
    owner.expiryDate = m_expiryDate->date().toString(kDateForm);
    owner.windowOn = m_windowGroup->isChecked();
    owner.weekMask = weekMask();
    owner.startTime = m_startTime->time().toString(kTimeForm);
    owner.endTime = m_endTime->time().toString(kTimeForm);
    owner.remark = m_remark->toPlainText();
}

QStringList OwnerInfoPage::showOwner(const OwnerFields& owner) {
    m_cardNo->setText(owner.cardNo);
    m_name->setText(owner.name);
    m_address->setText(owner.address);
    m_tel->setText(owner.tel);
    m_useCountGroup->setChecked(owner.useCountOn);
    // A use-count limit that is off shows 0 in place of the stored number.
    m_useCount->setText(owner.useCountOn ? owner.useCount : QStringLiteral("0"));
    m_expiryGroup->setChecked(owner.expiryOn);
    m_windowGroup->setChecked(owner.windowOn);
    // With the window off an empty mask is passed, which unticks every box.
    showWeekMask(owner.windowOn ? owner.weekMask : QString());
    m_remark->setPlainText(owner.remark);

    // A stored text that does not parse shows the default, never what the
    // field held before, and is named so the operator can check it.
    QStringList unreadable;
    const QDate today = Clock::now().date();
    // With the expiry limit off today's date is shown and nothing is reported; with it on, a text
    // such as "abc" gives an invalid QDate, is reported as 有效日期, and today is shown instead.
    QDate expiry = owner.expiryOn ? QDate::fromString(owner.expiryDate, kDateForm) : today;
    if (!expiry.isValid()) {
        unreadable << QStringLiteral("有效日期");
        expiry = today;
    }
    m_expiryDate->setDate(expiry);
    const auto showTime = [&](QTimeEdit* edit, const QString& stored, const QString& fallback,
                              const QString& field) {
        // With the window off the fallback itself is parsed, which always succeeds, so nothing is
        // reported; with it on, a stored "25:00:00" fails, adds the field's name and shows the
        // fallback, 01:00:00 for the start.
        QTime time = QTime::fromString(owner.windowOn ? stored : fallback, kTimeForm);
        if (!time.isValid()) {
            unreadable << field;
            time = QTime::fromString(fallback, kTimeForm);
        }
        edit->setTime(time);
    };
    showTime(m_startTime, owner.startTime, QStringLiteral("01:00:00"), QStringLiteral("起始时间"));
    showTime(m_endTime, owner.endTime, QStringLiteral("23:59:59"), QStringLiteral("截止时间"));
    return unreadable;
}

void OwnerInfoPage::startNewOwner(const QString& cardNo) {
    m_cardNo->setText(cardNo);
    m_name->clear();
    m_tel->clear();
    m_address->clear();
    m_useCountGroup->setChecked(false);
    m_expiryGroup->setChecked(false);
    m_windowGroup->setChecked(false);
    m_remark->clear();
    m_useCount->setText(QStringLiteral("0"));
    m_expiryDate->setDate(Clock::now().date());
}

// Character k of the mask ticks box k only when it is "1"; any other character, or none because
// the mask is short, unticks it. For "1000001" the first and last boxes are ticked.
void OwnerInfoPage::showWeekMask(const QString& mask) {
    for (int box = 0; box < m_weekdays->count(); ++box)
        m_weekdays->item(box)->setCheckState(mask.mid(box, 1) == u"1" ? Qt::Checked
                                                                      : Qt::Unchecked);
}

// One character per box in list order: with only the second of seven boxes ticked this gives
// "0100000".
QString OwnerInfoPage::weekMask() const {
    QString mask;
    for (int box = 0; box < m_weekdays->count(); ++box)
        mask += m_weekdays->item(box)->checkState() == Qt::Checked ? u'1' : u'0';
    return mask;
}

} // namespace corvanta
