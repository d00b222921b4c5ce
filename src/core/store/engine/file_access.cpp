/*
 * Checks writing with access(2), then for the superuser also requires a write bit in the mode.
 */
#include "core/store/engine/file_access.h"

#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace corvanta {

bool mayChange(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    if (::access(native.constData(), W_OK) != 0)
        return false;
    if (::geteuid() != 0)
        return true;
    struct stat info {};
    if (::stat(native.constData(), &info) != 0)
        return false;
    // For example, mode 0444 under root gives false.
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

} // namespace corvanta
