#pragma once

#include "core/records/blacklist_rules.h"

#include <QAbstractListModel>
#include <QList>
#include <QListView>

namespace corvanta {

// An owner as an entry of a check list: who it stands for and its caption.
struct OwnerCheckEntry {
    BlacklistEntry owner;
    QString caption;
};

// The entries of an owner check list, each with its mark, held as plain
// values: no object per entry.
class OwnerCheckModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit OwnerCheckModel(QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const QList<OwnerCheckEntry>& entries() const { return m_entries; }
    // Replaces every entry, none ticked, in one reset.
    void setEntries(QList<OwnerCheckEntry> entries);
    // Adds the entries at the end, not ticked.
    void append(const QList<OwnerCheckEntry>& entries);
    void toggle(int row);
    bool anyTicked() const { return m_ticked.contains(true); }
    QStringList tickedCardNos() const;
    // Ticks the entries of those card numbers that are listed.
    void tick(const QStringList& cardNos);
    // Takes the ticked entries out, from the last to the first.
    QList<OwnerCheckEntry> takeTicked();

private:
    QList<OwnerCheckEntry> m_entries;
    // One mark per entry, in the same order.
    QList<bool> m_ticked;
};

// A list of owners with a check box per entry. The box shows the mark; a
// click anywhere on the entry, or the space bar on the current one, turns it,
// so the box itself takes no clicks of its own (one click would turn it
// twice). The mark is the only choice: no entry is ever shown selected, so
// none looks chosen that is not ticked.
class OwnerCheckList : public QListView {
    Q_OBJECT

public:
    OwnerCheckList(const QString& objectName, QWidget* parent);

    OwnerCheckModel* owners() const { return m_owners; }
    // Card numbers of the entries, in list order.
    QStringList cardNos() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    OwnerCheckModel* m_owners;
};

} // namespace corvanta
