#include "core/transfer/private_file.h"

#include <QSaveFile>

namespace corvanta {

QString savePrivateFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // The mode is set on the new file before a byte is in it.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(bytes) < 0 || !file.commit())
        return file.errorString();
    return QString();
}

} // namespace corvanta
