#include "core/reader/port_naming.h"

#include "core/reader/codecs.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace corvanta {

int PortNumberFromName(const QString& comPort) {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("COM([0-9]{1,6})")),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(comPort);
    const int n = match.hasMatch() ? match.captured(1).toInt() : 0;
    if (n < 1)
        throw ConversionError(
            QStringLiteral("读写器串口“%1”无效：应为 COM 加端口号，如 COM3").arg(comPort));
    return n;
}

QString SerialDevicePath(int n, const QString& portFolder) {
#ifdef Q_OS_WIN
    Q_UNUSED(portFolder);
    return QStringLiteral("COM%1").arg(n);
#else
    const QString entry = QDir(portFolder).filePath(QStringLiteral("com%1").arg(n));
    // A dangling link still names the port: opening it must fail rather than
    // silently reach some other device.
    // Absolute, since the serial port takes any other name as one under /dev.
    const QFileInfo info(entry);
    if (info.exists() || info.isSymLink())
        return info.absoluteFilePath();
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
#endif
}

} // namespace corvanta
