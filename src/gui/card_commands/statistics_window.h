#pragma once

#include "core/records/estate_statistics.h"

#include <QDialog>

class QChartView;

namespace corvanta {

class CardStore;

// "统计": the estate at a glance in three charts, cards made per month by card
// type, owners per building, and owner cards expiring per month, each of which
// can be saved as a PNG picture. The window only reads, in one snapshot.
class StatisticsWindow : public QDialog {
    Q_OBJECT

public:
    StatisticsWindow(CardStore& db, QWidget* parent = nullptr);

    // Reads the figures again and draws them.
    void showFigures();
    const EstateStatistics& figures() const { return m_figures; }

private:
    QWidget* makeChartPanel(QChartView* view, const QString& buttonName, const QString& fileName);
    void saveChart(QChartView* view, const QString& fileName);

    CardStore& m_db;
    QChartView* m_cardsPerMonth;
    QChartView* m_ownersPerBuilding;
    QChartView* m_expiringPerMonth;
    EstateStatistics m_figures;
};

} // namespace corvanta
