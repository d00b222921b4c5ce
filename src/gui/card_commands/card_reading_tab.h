#pragma once

#include "core/reader/card_transfer.h"
#include "core/store/tables/store_changes.h"

#include <QWidget>

class QPushButton;
class QTextEdit;

namespace corvanta {

class CardLogWindow;
class CardRunner;
class ChangeLogWindow;
class StatisticsWindow;
class CardStore;

// Tab 0 "读卡信息": the card-content text `iccontent` and the card tools that
// work on the card itself: read and describe, clear the text, copy a card;
// and the card log, the change log and the statistics.
// The tools only ever append to the text; clearing is the one way to empty it.
class CardReadingTab : public QWidget {
    Q_OBJECT

public:
    CardReadingTab(CardStore& db, CardRunner& runner, QWidget* parent = nullptr);

    // "制卡记录", made when first asked for; null until then.
    CardLogWindow* logWindow() const { return m_logWindow; }
    // "操作记录", made when first asked for; null until then.
    ChangeLogWindow* changeLogWindow() const { return m_changeLogWindow; }
    // Opens "操作记录" under the filters left in place, or on one record's rows.
    void showChanges(const QString& table = QString(), const QString& key = QString());
    // An open log or statistics window shows what other desks wrote.
    void followOtherDesks(const StoreChanges& changes);
    // "统计", made when first asked for; null until then.
    StatisticsWindow* statisticsWindow() const { return m_statisticsWindow; }

private:
    void showLog();
    void showStatistics();
    void appendLine(const QString& line);
    void readCard();
    void describe(const CardReading& info);
    void copyCard();
    void copyOntoTarget(const CardReading& source);

    CardStore& m_db;
    CardRunner& m_runner;
    QTextEdit* m_content;
    QPushButton* m_read;
    QPushButton* m_clear;
    QPushButton* m_copy;
    QPushButton* m_log;
    QPushButton* m_changeLog;
    QPushButton* m_statistics;
    CardLogWindow* m_logWindow = nullptr;
    ChangeLogWindow* m_changeLogWindow = nullptr;
    StatisticsWindow* m_statisticsWindow = nullptr;
};

} // namespace corvanta
