#pragma once

#include <QList>
#include <QString>
#include <optional>

class QWidget;

namespace corvanta {

// Every file chooser of the system goes through here. Tests switch it to
// answering mode: nothing is shown, each question is recorded and takes the
// path the test queued (an empty one, or none, is a cancel).
class FileDialog {
public:
    struct Asked {
        QString caption;
        QString suggested; // the suggested file (save) or folder (open)
    };

    // The file to write; empty when the operator cancels. The dialog asks
    // before an existing file is replaced.
    static QString saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                const QString& filter);
    // An existing file to read; empty when the operator cancels.
    static QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                const QString& filter);

    static void setAnswering(bool on);
    static void setNextPath(const QString& path);
    static QList<Asked> takeAsked();

private:
    static std::optional<QString> answer(const QString& caption, const QString& suggested);
};

} // namespace corvanta
