#include "core/store/database_acceptance.h"
#include "core/store/engine_failure.h"
#include "core/store/engine_files.h"
#include "core/store/file_access.h"
#include "core/store/tdm4.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

namespace corvanta {

namespace {

QString nextConnectionName() {
    static QAtomicInteger<int> counter;
    return QStringLiteral("corvanta-store-%1").arg(counter.fetchAndAddRelaxed(1));
}

StoreError refusedFile(const QString& path, const QString& refusal) {
    return StoreError(QStringLiteral("数据库文件 %1 无法打开：%2。")
                          .arg(QDir::toNativeSeparators(path), refusal));
}

} // namespace

TDM4::TDM4(const QString& filePath, MissingFile missing)
    : m_filePath(filePath), m_connectionName(nextConnectionName()),
      m_desk(QSysInfo::machineHostName()) {
    try {
        open(missing);
        migrate();
    } catch (const StoreError& error) {
        m_openError = error.message();
        // Nothing may reach a refused file, not even through a caller that
        // ignores the refusal.
        connection().close();
        discardCreatedFile();
    }
}

TDM4::~TDM4() {
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase TDM4::connection() const {
    return QSqlDatabase::database(m_connectionName, false);
}

void TDM4::open(MissingFile missing) {
    const QFileInfo file(m_filePath);
    if (!file.exists() && !file.isSymLink() && missing == MissingFile::Create)
        createPrivateFile();
    else if (const QString refusal = refusalBeforeOpening(m_filePath); !refusal.isEmpty())
        throw refusedFile(m_filePath, refusal);

    // A file, or a folder for its journal, that this process may not change
    // is opened for reading only: it can be looked at, and every change is
    // refused before it starts.
    const bool folderFixed = !mayChange(file.absolutePath());
    m_readOnly = !m_created && (folderFixed || !mayChange(m_filePath));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(m_filePath);
    // Another process (a second desk, the card tool) may hold the file: wait a
    // while for its lock, then report the failure rather than lose a write.
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000");
    if (m_readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    if (m_readOnly && folderFixed && holdsAllItsRows(m_filePath)) {
        // No one can write a file whose folder takes no journal, and the
        // engine could not put the log's shared index beside it to read it
        // either: it is read as unchangeable.
        db.setDatabaseName(unchangeableFileName(m_filePath));
        options += QStringLiteral(";QSQLITE_OPEN_URI");
    }
    db.setConnectOptions(options);
    if (!db.open())
        throw StoreError(engineFailureText(db.lastError(), m_filePath));
    if (!m_created)
        if (const QString refusal = refusalOfOpenFile(db, m_filePath); !refusal.isEmpty())
            throw refusedFile(m_filePath, refusal);
    // The engine-specific settings live here and nowhere else. They come only
    // after the checks: switching the journal rewrites the file's header.
    if (!m_readOnly)
        exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    exec(QStringLiteral("PRAGMA foreign_keys=ON"));
}

// The file holds password hashes and the remembered-login token, so it starts
// private; the engine gives its journal files the same mode.
void TDM4::createPrivateFile() {
    QFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw StoreError(
            QStringLiteral("无法创建数据库文件 %1：%2").arg(m_filePath, file.errorString()));
    m_created = true;
}

void TDM4::discardCreatedFile() {
    if (!m_created)
        return;
    // A file this object made but could not set up would be refused as empty
    // or foreign at the next start; leave nothing behind instead.
    for (const QString& suffix : engineFileSuffixes())
        QFile::remove(m_filePath + suffix);
    m_created = false;
}

} // namespace corvanta
