#pragma once

#include "core/desk/settings_rules.h"

#include <QDialog>
#include <optional>

class QLineEdit;

namespace corvanta {

class CardStore;

// The factory settings window "出厂设置", opened with Alt+F8: community
// number, card sectors and card key code of the `config` row.
class FactorySettingsDialog : public QDialog {
    Q_OBJECT

public:
    explicit FactorySettingsDialog(CardStore& db, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadSettings();
    void storeSettings();

    CardStore& m_db;
    QLineEdit* m_communityNumber;
    QLineEdit* m_firstSector;
    QLineEdit* m_lastSector;
    QLineEdit* m_keyCode;
    // The values as this opening read them; a save keeps what other desks
    // changed since.
    std::optional<FactorySettings> m_opened;
};

} // namespace corvanta
