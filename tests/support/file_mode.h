#pragma once

#include <QFile>
#include <QString>
#include <sys/stat.h>

namespace corvanta {

// The permission bits of a file as `ls -l` shows them: 0600 is its owner's
// alone. -1 when there is no such file.
inline int permissionBits(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

} // namespace corvanta
