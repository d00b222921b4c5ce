#include "gui/widgets/file_dialog.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QMimeDatabase>
#include <QQueue>

namespace corvanta {

namespace {

struct AnsweringState {
    bool on = false;
    QQueue<QString> paths;
    QList<FileDialog::Asked> asked;
};

AnsweringState& answering() {
    static AnsweringState state;
    return state;
}

// Tells a listed file's icon and type by its name alone. Qt's own provider
// reads the first bytes of every file it lists, the database's among them;
// record locks belong to the process, so closing that descriptor would end
// the engine's locks, and another program would take the database's log for
// unused and remove it under this desk.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo& info) const override {
        if (info.isDir())
            return icon(Folder);
        const QMimeType type = typeByName(info);
        return QIcon::fromTheme(type.iconName(),
                                QIcon::fromTheme(type.genericIconName(), icon(File)));
    }
    QString type(const QFileInfo& info) const override {
        if (!info.isFile())
            return QFileIconProvider::type(info); // a folder or link, told without reading
        const QMimeType type = typeByName(info);
        return type.comment().isEmpty() ? type.name() : type.comment();
    }

private:
    static QMimeType typeByName(const QFileInfo& info) {
        return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    }
};

// Qt's own chooser on every desktop, so a platform's chooser cannot read the
// files it lists either.
QString chosenPath(QWidget* parent, const QString& caption, QFileDialog::AcceptMode mode,
                   const QString& start, const QString& filter) {
    NameOnlyIconProvider icons;
    QFileDialog dialog(parent, caption);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Set before the event loop runs: the listing's answers wait for it.
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                       : QFileDialog::ExistingFile);
    dialog.setNameFilter(filter);
    const QFileInfo startAt(start);
    if (mode == QFileDialog::AcceptSave && !startAt.isDir()) {
        dialog.setDirectory(startAt.absolutePath());
        dialog.selectFile(startAt.fileName());
    } else {
        dialog.setDirectory(start);
    }
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

} // namespace

std::optional<QString> FileDialog::answer(const QString& caption, const QString& suggested) {
    if (!answering().on)
        return std::nullopt;
    answering().asked.append({caption, suggested});
    return answering().paths.isEmpty() ? QString() : answering().paths.dequeue();
}

QString FileDialog::saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                 const QString& filter) {
    if (const std::optional<QString> path = answer(caption, suggested))
        return *path;
    return chosenPath(parent, caption, QFileDialog::AcceptSave, suggested, filter);
}

QString FileDialog::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) {
    if (const std::optional<QString> path = answer(caption, folder))
        return *path;
    return chosenPath(parent, caption, QFileDialog::AcceptOpen, folder, filter);
}

void FileDialog::setAnswering(bool on) {
    answering() = AnsweringState{};
    answering().on = on;
}

void FileDialog::setNextPath(const QString& path) {
    answering().paths.enqueue(path);
}

QList<FileDialog::Asked> FileDialog::takeAsked() {
    return std::exchange(answering().asked, {});
}

} // namespace corvanta
