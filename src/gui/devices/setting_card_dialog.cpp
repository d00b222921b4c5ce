/*
 * Lets the user make a setting card for one device through CardRunner, optionally carrying a date
 * and time for the controller's clock. The dialog is built once, and setBuildingName picks the
 * device. A one-second timer keeps the time field on the present. makeCard hands the runner a
 * callback that builds the card image from the stored device record, then accepts the dialog when
 * the runner reports back.
 */
#include "gui/devices/setting_card_dialog.h"

#include "core/base/clock.h"
#include "core/cards/setting_card.h"
#include "core/records/card_lookups.h"
#include "gui/card_runner/card_runner.h"
#include "gui/widgets/tab_widgets.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace corvanta {

SettingCardDialog::SettingCardDialog(CardStore& db, CardRunner& runner, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_db(db),
      m_runner(runner) {
    setObjectName(QStringLiteral("Ttishiform"));
    setWindowTitle(QStringLiteral("制作设置卡"));
    setModal(true);

    m_clock = makePanel(this, QStringLiteral("clockGroup"), QStringLiteral("校准时钟"));
    // While unchecked, the group box disables the date and time editors inside it.
    m_clock->setCheckable(true);
    m_clock->setChecked(false);
    m_date = new QDateEdit(m_clock);
    m_date->setObjectName(QStringLiteral("sysdate"));
    m_date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    m_date->setCalendarPopup(true);
    m_time = new QTimeEdit(m_clock);
    m_time->setObjectName(QStringLiteral("systime"));
    m_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    auto* clockLayout = new QFormLayout(m_clock);
    clockLayout->addRow(QStringLiteral("系统日期"), m_date);
    clockLayout->addRow(QStringLiteral("系统时间"), m_time);

    m_make = makeButton(this, QStringLiteral("makeSettingButton"), QStringLiteral("制作"));
    m_cancel = makeButton(this, QStringLiteral("cancelSettingButton"), QStringLiteral("取消"));
    m_make->setDefault(true);
    m_runner.addCardControl(m_make);
    m_runner.addCardControl(m_cancel);
    connect(m_make, &QPushButton::clicked, this, &SettingCardDialog::makeCard);
    connect(m_cancel, &QPushButton::clicked, this, &SettingCardDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_clock);
    layout->addLayout(makeButtonRow({m_make, m_cancel}));
    // Fixed to its natural size, but at least 300 pixels wide.
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));

    m_date->setDate(Clock::now().date());
    showPresentTime();
    // The time field always shows the present, so a ticked clock sets the
    // controller to the moment the card is made.
    m_ticker = new QTimer(this);
    m_ticker->setInterval(1000);
    connect(m_ticker, &QTimer::timeout, this, &SettingCardDialog::showPresentTime);
    m_ticker->start();
}

void SettingCardDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    showPresentTime();
}

void SettingCardDialog::showPresentTime() {
    m_time->setTime(Clock::now().time());
}

void SettingCardDialog::reject() {
    if (!m_runner.isBusy())
        QDialog::reject();
}

void SettingCardDialog::makeCard() {
    // Without a device chosen, the button does nothing.
    if (m_building.isEmpty())
        return;
    std::optional<QDateTime> clock;
    if (m_clock->isChecked())
        clock = QDateTime(m_date->date(), m_time->time());
    // The building is copied so a later setBuildingName cannot change the card already being made;
    // the device record is read only when the runner calls back.
    const QString building = m_building;
    CardStore& db = m_db;
    m_runner.makeCard(
        CardCommand::SettingCard,
        [&db, building, clock](const CardSettings& info) {
            return BuildSettingImage(info, LoadDeviceRecord(db, building), clock);
        },
        [this](int) { accept(); }, this);
}

} // namespace corvanta
