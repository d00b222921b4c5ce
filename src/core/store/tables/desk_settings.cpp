/*
 * Keeps desk settings in one JSON file whose top-level object maps databaseKey strings to flat
 * objects of string values. Loading reads the whole file and picks one entry. Changing reads the
 * whole file, edits one entry and writes the whole file again through QSaveFile. The file is made
 * private before each read, a missing file reads as empty, and every failure throws a StoreError
 * naming the file.
 */
#include "core/store/tables/desk_settings.h"

#include "core/store/engine/database_address.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace corvanta {

namespace {

// Both keepPrivate and saveWholeFile set this mask, so the file ends up readable and writable by
// its owner alone.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// One database under the names an operator may write it with: the address
// as read, without what only says how to reach it (sslmode, timeouts).
QString databaseKey(const CardStore& db) {
    const DatabaseAddress address = readDatabaseAddress(db.filePath()).address;
    // A service name stands for the whole address, so it alone makes the key.
    if (!address.service.isEmpty())
        return QStringLiteral("service=") + address.service;
    QString key = QStringLiteral("postgresql://");
    if (!address.user.isEmpty())
        key += address.user + u'@';
    // The host is percent-encoded, so an IPv6 host's colons become %3A and cannot be mistaken for
    // the port separator.
    key += QString::fromLatin1(QUrl::toPercentEncoding(address.host));
    if (!address.port.isEmpty())
        key += u':' + address.port;
    return key + u'/' + address.database;
}

StoreError settingsFailure(const QString& what, const QString& reason) {
    return StoreError(QStringLiteral("本机设置文件 %1 %2：%3")
                          .arg(QDir::toNativeSeparators(deskSettingsPath()), what, reason));
}

// A file others may read gives away the remembered login: it is made private
// before anything is read from it.
void keepPrivate(const QString& path) {
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    QFile file(path);
    // Permissions change only when a group or other bit is set; if they cannot be changed, reading
    // stops with an error.
    if ((file.permissions() & others) && !file.setPermissions(kOwnerOnly))
        throw settingsFailure(QStringLiteral("别人也能读取，又无法改为只有本人可以读写"),
                              file.errorString());
}

QJsonObject wholeFile() {
    const QString path = deskSettingsPath();
    // No file yet gives an empty object, so loading yields an empty Row and a change starts a new
    // file.
    if (!QFileInfo::exists(path))
        return {};
    keepPrivate(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw settingsFailure(QStringLiteral("无法读取"), file.errorString());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Both a parse error and a top-level array or value throw, with the parser's message or a
    // fixed reason.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw settingsFailure(QStringLiteral("已损坏，无法读取"),
                              error.error != QJsonParseError::NoError
                                  ? error.errorString()
                                  : QStringLiteral("不是本程序的设置"));
    return document.object();
}

void saveWholeFile(const QJsonObject& settings) {
    const QString path = deskSettingsPath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw settingsFailure(QStringLiteral("无法写入"), QStringLiteral("无法建立所在的文件夹"));
    QSaveFile file(path);
    // Private before a byte is in it; replaced only once whole.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kOwnerOnly) ||
        file.write(QJsonDocument(settings).toJson()) < 0 || !file.commit())
        throw settingsFailure(QStringLiteral("无法写入"), file.errorString());
}

} // namespace

bool keepsDeskSettingsApart(const CardStore& db) {
    return db.engine() == DatabaseEngine::Server;
}

QString deskSettingsPath() {
    // One place for the desk and the card tool, whatever each program is named.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/corvanta/desk-settings.json");
}

Row loadDeskSettings(const CardStore& db) {
    Row values;
    // A missing key or non-object value gives an empty Row, and a non-string value becomes an
    // empty string through toString().
    const QJsonObject entry = wholeFile().value(databaseKey(db)).toObject();
    for (auto it = entry.begin(); it != entry.end(); ++it)
        values.insert(it.key(), it.value().toString());
    return values;
}

void changeDeskSettings(const CardStore& db, const Row& values) {
    QJsonObject settings = wholeFile();
    const QString key = databaseKey(db);
    const QJsonObject before = settings.value(key).toObject();
    QJsonObject entry = before;
    for (auto it = values.begin(); it != values.end(); ++it)
        if (it.value().isEmpty())
            entry.remove(it.key());
        else
            entry.insert(it.key(), it.value());
    // Nothing is written when nothing changes, for instance when only absent names are removed.
    if (entry == before)
        return;
    // An entry left with no names is dropped from the file entirely.
    if (entry.isEmpty())
        settings.remove(key);
    else
        settings.insert(key, entry);
    saveWholeFile(settings);
}

} // namespace corvanta
