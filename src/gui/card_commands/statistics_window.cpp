/*
 * Shows the estate's figures as three Qt Charts views, each in a panel with its own "保存为 PNG"
 * button. The constructor only lays the views out; they stay empty until showFigures loads one
 * EstateStatistics snapshot and redraws all three. Each redraw goes through showSeries, which
 * clears the chart's old series and axes before adding the new ones. figures() returns the
 * snapshot last drawn. saveChart renders a view into memory as a PNG and writes it in one piece,
 * suggesting a file in the database's folder.
 */
#include "gui/card_commands/statistics_window.h"

#include "core/store/tables/card_store.h"
#include "gui/transfer/data_commands.h"
#include "gui/widgets/file_dialog.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/store_guard.h"
#include "gui/widgets/tab_widgets.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHorizontalBarSeries>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

namespace corvanta {

namespace {

// The chart is made without a parent; QChartView takes ownership of it.
QChartView* makeChartView(QWidget* parent, const QString& objectName, const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto* view = new QChartView(chart, parent);
    view->setObjectName(objectName);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(420, 300);
    return view;
}

// Twelve months in a row are twelve different months of the year: the axis
// names them by month alone, which fits, and the title gives the years.
QStringList monthCaptions(const QList<QDate>& months) {
    QStringList captions;
    // Example: March through the next February become "3月" … "2月", each month once.
    for (const QDate& month : months)
        captions << QStringLiteral("%1月").arg(month.month());
    return captions;
}

// monthCaption formats a single month; first() and last() need months to be non-empty.
QString monthsTitle(const QString& what, const QList<QDate>& months) {
    return QStringLiteral("%1（%2 至 %3）")
        .arg(what, monthCaption(months.first()), monthCaption(months.last()));
}

// Whole numbers only: a count has no fractions, and an empty chart still
// shows a scale.
QValueAxis* countAxis(int largest) {
    auto* axis = new QValueAxis;
    // Example: largest 0 gives a range of 0 to 1 with 2 ticks; largest 5 gives 0 to 5 with 6
    // ticks, one per whole number.
    axis->setRange(0, std::max(largest, 1));
    axis->setLabelFormat(QStringLiteral("%d"));
    axis->setTickCount(std::min(std::max(largest, 1), 5) + 1);
    return axis;
}

// Puts the series in the chart, in place of what it showed, over the
// categories along one axis and the counts along the other.
void showSeries(QChartView* view, QAbstractBarSeries* series, const QStringList& categories,
                int largest, bool horizontal) {
    QChart* chart = view->chart();
    // removeAllSeries also deletes the old series.
    chart->removeAllSeries();
    // A removed axis is no longer the chart's to delete.
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    // addSeries hands the series to the chart, which deletes it on the next redraw.
    chart->addSeries(series);
    auto* names = new QBarCategoryAxis;
    names->append(categories);
    QValueAxis* counts = countAxis(largest);
    // A horizontal chart puts the categories on the left and the counts along the bottom; a
    // vertical one does the reverse.
    chart->addAxis(names, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(counts, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(names);
    series->attachAxis(counts);
    // Only the cards made come in kinds that want telling apart.
    chart->legend()->setVisible(qobject_cast<QStackedBarSeries*>(series) != nullptr);
}

QBarSet* barSet(const QString& label, const QList<int>& counts) {
    // One bar per count, in list order, matched by position to the categories.
    auto* set = new QBarSet(label);
    for (const int count : counts)
        *set << count;
    return set;
}

} // namespace

// All three charts stay empty until showFigures is called.
StatisticsWindow::StatisticsWindow(CardStore& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setObjectName(QStringLiteral("statisticsWindow"));
    setWindowTitle(QStringLiteral("统计"));
    resize(1280, 760);

    m_cardsPerMonth = makeChartView(this, QStringLiteral("cardsPerMonthChart"),
                                    QStringLiteral("每月制卡数，按卡片类型"));
    m_ownersPerBuilding = makeChartView(this, QStringLiteral("ownersPerBuildingChart"),
                                        QStringLiteral("各楼宇业主数"));
    m_expiringPerMonth = makeChartView(this, QStringLiteral("expiringPerMonthChart"),
                                       QStringLiteral("每月到期的业主卡数"));

    auto* close = makeButton(this, QStringLiteral("statisticsCloseButton"), QStringLiteral("关闭"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // The two charts over twelve months one above the other, wide enough for
    // their months; the buildings beside them, as tall as an estate may need.
    auto* charts = new QGridLayout;
    // Column 0 holds the two monthly charts, one above the other. The buildings chart spans both
    // rows of column 1. Stretch 2:1 gives the monthly charts two thirds of the width.
    charts->addWidget(makeChartPanel(m_cardsPerMonth, QStringLiteral("saveCardsPerMonthButton"),
                                     QStringLiteral("每月制卡数.png")),
                      0, 0);
    charts->addWidget(makeChartPanel(m_expiringPerMonth,
                                     QStringLiteral("saveExpiringPerMonthButton"),
                                     QStringLiteral("每月到期业主卡数.png")),
                      1, 0);
    charts->addWidget(makeChartPanel(m_ownersPerBuilding,
                                     QStringLiteral("saveOwnersPerBuildingButton"),
                                     QStringLiteral("各楼宇业主数.png")),
                      0, 1, 2, 1);
    charts->setColumnStretch(0, 2);
    charts->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(charts, 1);
    layout->addLayout(makeButtonRow({close}));
}

// The view is moved into a panel owned by the window. The save button's lambda keeps the view and
// file name, so each button saves its own chart.
QWidget* StatisticsWindow::makeChartPanel(QChartView* view, const QString& buttonName,
                                          const QString& fileName) {
    auto* panel = new QWidget(this);
    auto* save = makeButton(panel, buttonName, QStringLiteral("保存为 PNG"));
    connect(save, &QPushButton::clicked, this,
            [this, view, fileName] { saveChart(view, fileName); });
    view->setParent(panel);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view, 1);
    layout->addLayout(makeButtonRow({save}));
    return panel;
}

void StatisticsWindow::showFigures() {
    EstateStatistics figures;
    // The load goes into a local copy, so a failed read leaves m_figures and all three charts as
    // they were.
    if (!guardStore(this, [&] { figures = loadEstateStatistics(m_db); }))
        return;
    m_figures = figures;

    auto* made = new QStackedBarSeries;
    int largestMonth = 0;
    // The scale must fit a whole stack, so the total over all types is taken for each month.
    // Example: a month with 3 cards of one type and 2 of another counts as 5.
    for (int month = 0; month < figures.pastMonths.size(); ++month) {
        int total = 0;
        for (const auto& type : figures.cardsPerMonth)
            total += type.second.value(month);
        largestMonth = std::max(largestMonth, total);
    }
    for (const auto& type : figures.cardsPerMonth)
        made->append(
            barSet(type.first.isEmpty() ? QStringLiteral("未知卡") : type.first, type.second));
    showSeries(m_cardsPerMonth, made, monthCaptions(figures.pastMonths), largestMonth, false);
    m_cardsPerMonth->chart()->setTitle(
        monthsTitle(QStringLiteral("每月制卡数，按卡片类型"), figures.pastMonths));

    // Bars go up from the axis's first category: the last building first, so
    // that the chart reads from the top down.
    QStringList buildings;
    QList<int> owners;
    // Prepending reverses the order. Buildings A, B, C become categories C, B, A, so A is drawn at
    // the top.
    for (const auto& building : figures.ownersPerBuilding) {
        buildings.prepend(building.first);
        owners.prepend(building.second);
    }
    auto* perBuilding = new QHorizontalBarSeries;
    perBuilding->append(barSet(QStringLiteral("业主数"), owners));
    showSeries(m_ownersPerBuilding, perBuilding, buildings,
               owners.isEmpty() ? 0 : *std::max_element(owners.begin(), owners.end()), true);

    auto* expiring = new QBarSeries;
    expiring->append(barSet(QStringLiteral("到期业主卡"), figures.expiringPerMonth));
    const QList<int>& perMonth = figures.expiringPerMonth;
    m_expiringPerMonth->chart()->setTitle(
        monthsTitle(QStringLiteral("每月到期的业主卡数"), figures.nextMonths));
    showSeries(m_expiringPerMonth, expiring, monthCaptions(figures.nextMonths),
               perMonth.isEmpty() ? 0 : *std::max_element(perMonth.begin(), perMonth.end()), false);
}

// The suggested file is fileName in the database file's folder.
void StatisticsWindow::saveChart(QChartView* view, const QString& fileName) {
    const QString path =
        FileDialog::saveFileName(this, QStringLiteral("保存统计图"),
                                 QFileInfo(m_db.filePath()).absoluteDir().filePath(fileName),
                                 QStringLiteral("PNG 图片 (*.png);;所有文件 (*)"));
    if (path.isEmpty())
        return;
    QByteArray bytes;
    // The picture is encoded into memory first so saveWholeFile can write it as one whole file.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // grab() captures the view at its on-screen size.
    view->grab().save(&buffer, "PNG");
    // If the save fails, no notice that the chart was saved is shown.
    if (!saveWholeFile(this, m_db, path, bytes))
        return;
    MessageBox::notice(this,
                       QStringLiteral("统计图已保存到 %1。").arg(QDir::toNativeSeparators(path)));
}

} // namespace corvanta
