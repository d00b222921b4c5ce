#pragma once

#include <QDate>
#include <QObject>
#include <memory>

class QLabel;
class QThread;
class QWidget;

namespace corvanta {

class CardStore;

// The estate's daily backup: the first login of a day, at whichever desk,
// writes it in the background while the operator goes on working, on a
// connection of its own. The status line tells when the last one was
// written; a failed one is told once and lets the next login try again.
class DailyBackup : public QObject {
    Q_OBJECT

public:
    DailyBackup(CardStore& db, QLabel* statusLine, QWidget* window);
    // Waits for a backup still being written: it holds its own connection.
    ~DailyBackup() override;

    // Starts the day's backup when no desk has taken it yet; otherwise only
    // shows when the last one was written.
    void startIfDue();
    bool isRunning() const { return m_thread != nullptr; }

signals:
    // A started backup has ended, written or not.
    void ended();

private:
    struct Outcome {
        QString path;
        QString failure;
    };

    void showLastBackup();
    void finish();
    // Records how the day's backup ended: written, or the day free again.
    void settle();
    void tellFailure(const QString& why);

    CardStore& m_db;
    QLabel* m_statusLine;
    QWidget* m_window;
    QThread* m_thread = nullptr;
    std::shared_ptr<Outcome> m_outcome;
    QDate m_day;
};

} // namespace corvanta
