#pragma once

#include <QObject>

class QComboBox;
class QLineEdit;
class QListWidget;
class QWidget;

namespace corvanta {

class TAdevForm;
class TModifdevForm;
class TDM4;

// The behaviour of the device tab's controls ("设备信息"): add, modify and
// delete through the device windows, search and show-all. The tab itself only
// lays the controls out; they are found here by name.
class DeviceTabCommands : public QObject {
    Q_OBJECT

public:
    DeviceTabCommands(TDM4& db, QWidget* tab, TAdevForm* addForm, TModifdevForm* modifyForm);

private:
    QString selectedName() const;
    void modifySelected();
    void deleteSelected();
    void search();
    void showAll();

    TDM4& m_db;
    QWidget* m_tab;
    QListWidget* m_list;
    QComboBox* m_condition;
    QLineEdit* m_text;
    TAdevForm* m_addForm;
    TModifdevForm* m_modifyForm;
};

} // namespace corvanta
