/*
 * Edits the factory settings of the config row in four line edits. Each non-spontaneous show reads
 * the row through loadSettings, which also remembers the values as opened. The modify button runs
 * storeSettings inside guardStore. storeSettings checks the entries with factorySettingsRefusal
 * and writes them with the opened values as the baseline. It then reports other desks' conflicting
 * edits, notes a merge, or closes the dialog.
 */
#include "gui/local_config/factory_settings_dialog.h"

#include "core/desk/settings_rules.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/other_desk_boxes.h"
#include "gui/widgets/store_guard.h"
#include "gui/widgets/tab_widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace corvanta {

namespace {

// The settings' stored columns, which name the boxes too, as the window captions them.
QString settingCaption(const QString& column) {
    static const QMap<QString, QString> captions{
        {QStringLiteral("xqno"), QStringLiteral("小区编号")},
        {QStringLiteral("sSec"), QStringLiteral("开始扇区")},
        {QStringLiteral("eSec"), QStringLiteral("截止扇区")},
        {QStringLiteral("sysp"), QStringLiteral("密码标识")}};
    // A column without a caption is shown under its own name.
    return captions.value(column, column);
}

QLineEdit* makeBox(QWidget* parent, const QString& objectName) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(objectName);
    return box;
}

} // namespace

FactorySettingsDialog::FactorySettingsDialog(CardStore& db, QWidget* parent)
    : QDialog(parent), m_db(db) {
    setObjectName(QStringLiteral("TSupperSet"));
    setWindowTitle(QStringLiteral("出厂设置"));
    setModal(true);

    m_communityNumber = makeBox(this, QStringLiteral("xqno"));
    m_firstSector = makeBox(this, QStringLiteral("sSec"));
    m_lastSector = makeBox(this, QStringLiteral("eSec"));
    m_keyCode = makeBox(this, QStringLiteral("sysp"));
    QPushButton* modify = makeButton(this, QStringLiteral("modifyButton"), QStringLiteral("修改"));
    QPushButton* cancel = makeButton(this, QStringLiteral("cancelButton"), QStringLiteral("取消"));
    connect(modify, &QPushButton::clicked, this,
            [this] { guardStore(this, [this] { storeSettings(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("小区编号"), m_communityNumber);
    form->addRow(QStringLiteral("开始扇区"), m_firstSector);
    form->addRow(QStringLiteral("截止扇区"), m_lastSector);
    form->addRow(QStringLiteral("密码标识"), m_keyCode);
    QHBoxLayout* buttons = makeButtonRow({modify, cancel});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void FactorySettingsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only an opening reloads the boxes; coming back from minimised keeps what is typed.
    if (event->spontaneous())
        return;
    guardStore(this, [this] { loadSettings(); });
}

// Without a `config` row the boxes keep what they showed before.
void FactorySettingsDialog::loadSettings() {
    const std::optional<FactorySettings> settings = loadFactorySettings(m_db);
    // The baseline is replaced even when no row exists, so a save after that has no opened values
    // to compare against.
    m_opened = settings;
    if (!settings)
        return;
    m_communityNumber->setText(settings->communityNumber);
    m_firstSector->setText(settings->firstSector);
    m_lastSector->setText(settings->lastSector);
    m_keyCode->setText(settings->keyCode);
}

void FactorySettingsDialog::storeSettings() {
    const FactorySettings settings{m_communityNumber->text(), m_firstSector->text(),
                                   m_lastSector->text(), m_keyCode->text()};
    const QString refusal = factorySettingsRefusal(settings);
    // A non-empty refusal text means the entries are not written; it is shown as given.
    if (!refusal.isEmpty()) {
        MessageBox::notice(this, refusal);
        return;
    }
    // The opened values let the store tell apart what other desks changed since this opening and
    // what this window changed.
    const OtherDeskEdits edits = storeFactorySettings(m_db, settings, m_opened);
    if (!edits.conflicts.isEmpty()) {
        if (refuseForOtherDesk(this, edits, settingCaption))
            loadSettings();
        return;
    }
    if (edits.merged)
        MessageBox::notice(this, QStringLiteral("已合并其他工作站的修改"));
    accept();
}

} // namespace corvanta
