#pragma once

#include <QDialog>

class QDateEdit;
class QGroupBox;
class QPushButton;
class QTimeEdit;
class QTimer;

namespace corvanta {

class CardRunner;
class CardStore;

// "制作设置卡": the setting card of one device, with or without the moment the
// controller sets its clock to. Made once and shown again for every card; it
// closes itself once the card's result has been shown.
class SettingCardDialog : public QDialog {
    Q_OBJECT

public:
    SettingCardDialog(CardStore& db, CardRunner& runner, QWidget* parent = nullptr);

    // The device whose card the next "制作" makes.
    void setBuildingName(const QString& buildingName) { m_building = buildingName; }

public slots:
    // Refused while the card is being written: the card would be left half done.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showPresentTime();
    void makeCard();

    CardStore& m_db;
    CardRunner& m_runner;
    QString m_building;
    QGroupBox* m_clock;
    QDateEdit* m_date;
    QTimeEdit* m_time;
    QTimer* m_ticker;
    QPushButton* m_make;
    QPushButton* m_cancel;
};

} // namespace corvanta
