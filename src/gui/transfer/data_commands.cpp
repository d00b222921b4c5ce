/*
 * Runs export, import, backup and restore for the GUI. Each command asks for a path through
 * FileDialog, runs its store work inside guardStore, stops when that returns false, and ends with
 * a message box. Export and import refuse a path that is one of the database's own files. Import
 * may run twice over the same bytes: first without touching existing rows, then, after the
 * operator agrees, with updating on. Restore checks the account, then the chosen file, then the
 * other sessions before it asks for confirmation, and calls reload before its notice.
 */
#include "gui/transfer/data_commands.h"

#include "core/base/clock.h"
#include "core/desk/account_rules.h"
#include "core/desk/login_session.h"
#include "core/store/engine/database_address.h"
#include "core/store/engine/engine_files.h"
#include "core/store/tables/accounts.h"
#include "core/store/tables/card_store.h"
#include "core/store/tables/database_copy.h"
#include "core/transfer/private_file.h"
#include "gui/widgets/file_dialog.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/store_guard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>

namespace corvanta {

namespace {

// At most this many refused lines stand in the box itself, and this many in
// its details; a file refused on every line of thousands would otherwise
// fill the screen.
constexpr int kReportLinesShown = 10;
// For example, a file refused on 200 lines shows 50 of them in the details, followed by a line
// telling of the 150 more.
constexpr int kReportLinesInDetails = 50;

const QString kCsvFilter = QStringLiteral("CSV 文件 (*.csv);;所有文件 (*)");
const QString kDatabaseFilter = QStringLiteral("数据库文件 (*.db);;所有文件 (*)");

// PropertyCards breaks out to the shared return, so any value outside the two cases above also
// gets the property-card title.
QString tableTitle(TransferTable table) {
    switch (table) {
    case TransferTable::Devices:
        return QStringLiteral("设备信息");
    case TransferTable::Owners:
        return QStringLiteral("业主信息");
    case TransferTable::PropertyCards:
        break;
    }
    return QStringLiteral("物业卡信息");
}

// A server's database has no folder: its files go where the desk was started.
QString databaseFolder(const CardStore& db) {
    // The working folder is read at each call, so it serves both as the export suggestion's folder
    // and as the import chooser's starting folder.
    if (db.engine() == DatabaseEngine::Server)
        return QDir::currentPath();
    return QFileInfo(db.filePath()).absolutePath();
}

QString shownPath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Runs one import with a progress window the operator can cancel; the window
// stays responsive while the rows are checked and stored.
ImportOutcome runImport(QWidget* parent, CardStore& db, TransferTable table, const QString& path,
                        const QByteArray& bytes, bool updateExisting) {
    QProgressDialog progress(QStringLiteral("正在导入%1……").arg(tableTitle(table)),
                             QStringLiteral("取消"), 0, 1, parent);
    progress.setObjectName(QStringLiteral("importProgress"));
    progress.setWindowTitle(QStringLiteral("导入"));
    progress.setWindowModality(Qt::WindowModal);
    // An import that ends within about half a second never shows the window, so small files pass
    // without it flashing up.
    progress.setMinimumDuration(500);
    ImportOptions options;
    options.updateExisting = updateExisting;
    options.fileName = shownPath(path);
    options.fileSaved = QFileInfo(path).lastModified();
    // Called with rows done and the total. The maximum is reset on every call because only
    // importTable knows the total. It returns false once 取消 has been pressed.
    options.progress = [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done); // lets the window paint and take the cancel
        return !progress.wasCanceled();
    };
    return importTable(db, table, bytes, options);
}

// The first refused lines of the report, then how many more there are.
QString firstLines(const ImportOutcome& outcome, int most, const QString& more) {
    // Worked example: with 13 report lines and most 10, left is 3, the first 10 lines stay, and
    // more.arg(3) is appended, giving 11 lines. With 10 or fewer lines the report comes back
    // unchanged.
    QStringList lines = outcome.report().split(u'\n');
    if (lines.size() > most) {
        const qsizetype left = lines.size() - most;
        lines = lines.mid(0, most);
        lines << more.arg(left);
    }
    return lines.join(u'\n');
}

QString boxLines(const ImportOutcome& outcome) {
    return firstLines(outcome, kReportLinesShown, QStringLiteral("……另有%1行，见详细信息。"));
}

void tellStored(QWidget* parent, const ImportOutcome& outcome) {
    // With updated 0, say 5 added, the first text reads 新增5条记录; otherwise both the added and
    // updated counts are shown.
    MessageBox::notice(parent, outcome.updated == 0
                                   ? QStringLiteral("导入成功：新增%1条记录。").arg(outcome.added)
                                   : QStringLiteral("导入成功：新增%1条记录，更新%2条记录。")
                                         .arg(outcome.added)
                                         .arg(outcome.updated));
}

} // namespace

bool saveWholeFile(QWidget* parent, const CardStore& db, const QString& path,
                   const QByteArray& bytes) {
    // This check comes before any write, so a file the engine holds is never replaced by an
    // export.
    if (isEngineFile(db.filePath(), path)) {
        MessageBox::warning(
            parent,
            QStringLiteral("不能把记录导出到正在使用的数据库文件 %1。").arg(shownPath(path)));
        return false;
    }
    // savePrivateFile reports failure as a non-empty text, which fills the message's second
    // placeholder.
    if (const QString failure = savePrivateFile(path, bytes); !failure.isEmpty()) {
        MessageBox::warning(parent,
                            QStringLiteral("无法写入文件 %1：%2").arg(shownPath(path), failure));
        return false;
    }
    return true;
}

void exportTableToFile(QWidget* parent, CardStore& db, TransferTable table) {
    // The suggestion is the table title plus .csv in databaseFolder, for example 设备信息.csv beside a
    // file database.
    const QString path = FileDialog::saveFileName(
        parent, QStringLiteral("导出%1").arg(tableTitle(table)),
        QDir(databaseFolder(db)).filePath(tableTitle(table) + QStringLiteral(".csv")), kCsvFilter);
    if (path.isEmpty())
        return;
    TableExport exported;
    // The rows are read only after a path was chosen, so a cancelled chooser costs no store work.
    if (!guardStore(parent, [&] { exported = exportTable(db, table); }))
        return;
    if (!saveWholeFile(parent, db, path, exported.bytes))
        return;
    MessageBox::notice(
        parent,
        QStringLiteral("导出成功：%1条记录已写入 %2。").arg(exported.rows).arg(shownPath(path)));
}

bool importTableFromFile(QWidget* parent, CardStore& db, TransferTable table) {
    const QString path = FileDialog::openFileName(
        parent, QStringLiteral("导入%1").arg(tableTitle(table)), databaseFolder(db), kCsvFilter);
    if (path.isEmpty())
        return false;
    // Opened here, the database's own files would lose the engine its locks.
    if (isEngineFile(db.filePath(), path)) {
        MessageBox::warning(
            parent, QStringLiteral("不能导入正在使用的数据库文件 %1。").arg(shownPath(path)));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        MessageBox::warning(
            parent, QStringLiteral("无法读取文件 %1：%2").arg(shownPath(path), file.errorString()));
        return false;
    }
    // The whole file is read into memory once; both import passes below use these same bytes, so a
    // file changed in between cannot split them.
    const QByteArray bytes = file.readAll();

    ImportOutcome outcome;
    // The first pass runs with updateExisting off, so no existing row can change before the
    // operator is asked.
    if (!guardStore(parent, [&] { outcome = runImport(parent, db, table, path, bytes, false); }))
        return false;
    if (outcome.onlyExistingRows()) {
        // Existing rows are never changed without the operator's word.
        if (!MessageBox::confirm(parent, QStringLiteral("提示"),
                                 QStringLiteral("文件中有%1行的记录已存在：\n%2\n要用文件中的内容"
                                                "更新这些记录吗?")
                                     .arg(outcome.problems.size())
                                     .arg(boxLines(outcome))))
            return false;
        // On yes, the same bytes run again with updating on, and this second outcome replaces the
        // first for the checks below.
        if (!guardStore(parent, [&] { outcome = runImport(parent, db, table, path, bytes, true); }))
            return false;
    }
    // Whichever pass ran last decides, so cancelling the update pass is also reported as a
    // cancelled import.
    if (outcome.cancelled) {
        MessageBox::notice(parent, QStringLiteral("导入已取消，没有保存任何记录。"));
        return false;
    }
    // The box shows at most 10 refused lines and its details at most 50, each list ending with a
    // count of the lines left out.
    if (!outcome.stored()) {
        MessageBox::warning(
            parent,
            QStringLiteral("文件中有%1行不能导入，没有保存任何记录：\n%2")
                .arg(outcome.problems.size())
                .arg(boxLines(outcome)),
            firstLines(outcome, kReportLinesInDetails, QStringLiteral("……另有%1行不能导入。")));
        return false;
    }
    tellStored(parent, outcome);
    return true;
}

void backupDatabaseToFile(QWidget* parent, CardStore& db) {
    const QString path =
        FileDialog::saveFileName(parent, QStringLiteral("备份数据库"),
                                 suggestedBackupPath(db, Clock::now()), kDatabaseFilter);
    if (path.isEmpty())
        return;
    if (guardStore(parent, [&] { backupDatabase(db, path); }))
        MessageBox::notice(parent, QStringLiteral("数据库已备份到 %1。").arg(shownPath(path)));
}

namespace {

// Who else the restore replaces the records under, as far as the database can
// tell: a server names its sessions, a file no one.
QString otherDesksText(const CardStore& db) {
    // A file database cannot list its users, so it gets a fixed text; a server lists its other
    // sessions, with an unnamed one shown as 未命名的连接 and names joined by 、.
    if (db.engine() == DatabaseEngine::File)
        return QStringLiteral(
            "其他工作站若正在使用这个数据库文件，恢复后会收到通知并重新载入数据。");
    QStringList desks;
    for (const QString& name : db.otherSessionNames())
        desks << (name.isEmpty() ? QStringLiteral("未命名的连接") : name);
    if (desks.isEmpty())
        return QStringLiteral("现在没有其他工作站连接这个数据库。");
    return QStringLiteral("现在连接这个数据库的其他工作站：%1。它们将收到通知并重新载入数据。")
        .arg(desks.join(QStringLiteral("、")));
}

} // namespace

RestoreOutcome restoreDatabaseFromFile(QWidget* parent, CardStore& db,
                                       const std::function<void()>& reload) {
    bool administrator = false;
    // The operator's rights are checked before any chooser opens, so a non-administrator is turned
    // away without picking a file.
    if (!guardStore(parent, [&] { administrator = isAdministrator(Accounts(db), LoginUserName); }))
        return RestoreOutcome::NotRestored;
    if (!administrator) {
        MessageBox::notice(parent, QStringLiteral("没有权限!"));
        return RestoreOutcome::NotRestored;
    }
    const QString path = FileDialog::openFileName(parent, QStringLiteral("恢复数据库"),
                                                  databaseFolder(db), kDatabaseFilter);
    if (path.isEmpty())
        return RestoreOutcome::NotRestored;
    QString refusal;
    // An empty refusal means the file may be used; any other text ends the command before the
    // database is touched.
    if (!guardStore(parent, [&] { refusal = restoreRefusal(db, path); }))
        return RestoreOutcome::NotRestored;
    if (!refusal.isEmpty()) {
        MessageBox::warning(parent,
                            QStringLiteral("不能用文件 %1 恢复数据库：%2。数据库没有任何改变。")
                                .arg(shownPath(path), refusal));
        return RestoreOutcome::NotRestored;
    }
    QString others;
    // The session list is read before the confirmation, so the question names who will be
    // affected.
    if (!guardStore(parent, [&] { others = otherDesksText(db); }))
        return RestoreOutcome::NotRestored;
    if (!MessageBox::confirm(parent, QStringLiteral("提示"),
                             QStringLiteral("确认要用文件 %1 恢复数据库吗?现在数据库中的全部记录"
                                            "将被替换；替换前会在它旁边另存一份。\n%2")
                                 .arg(shownPath(path), others)))
        return RestoreOutcome::NotRestored;
    QString kept;
    // restoreDatabase returns the path of the copy kept of the replaced database, which the notice
    // then shows.
    if (!guardStore(parent, [&] { kept = restoreDatabase(db, path); }))
        return RestoreOutcome::NotRestored;
    // reload runs before the notice, so the lists already hold the restored rows when the operator
    // reads it.
    reload();
    MessageBox::notice(parent,
                       QStringLiteral("数据库已恢复，数据已重新载入。原来的数据库已另存为 %1。")
                           .arg(shownPath(kept)));
    // Unknown is not gone: a failure here is the next command's to tell.
    bool operatorKept = true;
    try {
        operatorKept = Accounts(db).exists(LoginUserName);
    } catch (const StoreError&) {
    }
    if (operatorKept)
        return RestoreOutcome::Restored;
    // The restored accounts lack the logged-in name, so the caller gets OperatorGone after this
    // warning and must stop acting for that operator.
    MessageBox::warning(
        parent, QStringLiteral("恢复的数据库中没有账户“%1”，请重新登录。").arg(LoginUserName));
    return RestoreOutcome::OperatorGone;
}

} // namespace corvanta
