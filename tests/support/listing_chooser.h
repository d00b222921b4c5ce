#pragma once

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QPointer>
#include <QTimer>

namespace corvanta {

// While it lives, every real file chooser that is shown lists its folder in
// full (the listing and the file types and icons the model learns with it),
// then is cancelled, as an operator who opens a chooser, looks and closes it.
class ListingChooser : public QObject {
    static constexpr int kListingLimitMs = 60000;

public:
    ListingChooser() { qApp->installEventFilter(this); }
    ~ListingChooser() override { qApp->removeEventFilter(this); }

    // The folders the choosers listed before they were cancelled.
    QStringList listed() const { return m_listed; }

protected:
    // The chooser is shown before its event loop runs, so the model's
    // answers from its listing thread are still waiting: none is missed.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* chooser = qobject_cast<QFileDialog*>(watched);
        if (event->type() != QEvent::Show || !chooser || m_seen.contains(chooser))
            return false;
        m_seen << chooser;
        auto* model = chooser->findChild<QFileSystemModel*>();
        if (!model) {
            QMetaObject::invokeMethod(chooser, &QDialog::reject, Qt::QueuedConnection);
            return false;
        }
        const QString folder = QDir::cleanPath(chooser->directory().absolutePath());
        connect(model, &QFileSystemModel::directoryLoaded, chooser,
                [this, chooser, folder, done = false](const QString& path) mutable {
                    if (done || QDir::cleanPath(path) != folder)
                        return;
                    done = true;
                    m_listed << folder;
                    // Queued behind whatever the listing still sent.
                    QMetaObject::invokeMethod(chooser, &QDialog::reject, Qt::QueuedConnection);
                });
        // A chooser that never lists its folder is closed unlisted, so the
        // test fails instead of waiting forever.
        QTimer::singleShot(kListingLimitMs, chooser, &QDialog::reject);
        return false;
    }

private:
    QList<QPointer<QFileDialog>> m_seen;
    QStringList m_listed;
};

} // namespace corvanta
