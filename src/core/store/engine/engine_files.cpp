/*
 * Recognises the files an SQLite-style engine keeps beside a database and prepares a read-only
 * opening. isEngineFile checks a path against the database name plus each suffix, holdsAllItsRows
 * looks for a leftover log or journal, and unchangeableFileName builds a file URI with
 * immutable=1.
 */
#include "core/store/engine/engine_files.h"

#include <QFileInfo>
#include <QUrl>
#include <filesystem>

namespace corvanta {

const QStringList& engineFileSuffixes() {
    static const QStringList suffixes{QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                      QStringLiteral("-journal")};
    return suffixes;
}

bool isEngineFile(const QString& databasePath, const QString& path) {
    const QString chosen = QFileInfo(path).absoluteFilePath();
    for (const QString& suffix : engineFileSuffixes()) {
        const QString own = databasePath + suffix;
        // Compared by the files themselves (no descriptor: the file's status
        // only), and by name for one the engine has not made yet.
        std::error_code absent;
        // equivalent() reports an error and false when either file is missing, so the name
        // comparison after it still matches "/d/a.db-wal" before the log exists.
        if (std::filesystem::equivalent(std::filesystem::path(chosen.toStdU16String()),
                                        std::filesystem::path(own.toStdU16String()), absent) ||
            QFileInfo(own).absoluteFilePath() == chosen)
            return true;
    }
    return false;
}

bool holdsAllItsRows(const QString& path) {
    // Only existence is checked: an empty log or journal file still counts as holding rows.
    return !QFileInfo::exists(path + QStringLiteral("-wal")) &&
           !QFileInfo::exists(path + QStringLiteral("-journal"));
}

QString unchangeableFileName(const QString& path) {
    // Percent-encoding keeps a space, '#' or '?' in the path from being read as part of the URI's
    // query.
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
           QStringLiteral("?immutable=1");
}

} // namespace corvanta
