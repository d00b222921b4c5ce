#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <optional>

class QLineEdit;

namespace corvanta {

class CardStore;
class LogView;

// "制卡记录": the card log, newest first, filtered by card number, operator
// and a range of dates; the rows shown can be saved as a CSV file. The window
// only reads the log.
class CardLogWindow : public QDialog {
    Q_OBJECT

public:
    CardLogWindow(CardStore& db, QWidget* parent = nullptr);

    // Reads the log again under the filters as they stand.
    void showRows();
    // The same for rows another desk wrote, the list as the operator left it.
    void followLog();

private:
    // The rows under the filters as they stand; none when they cannot be read.
    std::optional<QList<QStringList>> readRows();

    CardStore& m_db;
    QLineEdit* m_cardNo;
    QLineEdit* m_operator;
    LogView* m_view;
};

} // namespace corvanta
