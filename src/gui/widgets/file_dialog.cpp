#include "gui/widgets/file_dialog.h"

#include <QFileDialog>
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
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

QString FileDialog::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) {
    if (const std::optional<QString> path = answer(caption, folder))
        return *path;
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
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
