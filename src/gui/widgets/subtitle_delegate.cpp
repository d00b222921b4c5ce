#include "gui/widgets/subtitle_delegate.h"

#include <QAbstractItemView>
#include <QStyledItemDelegate>

namespace corvanta {

namespace {

class SubtitleDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The style measures the two lines without the margins it then draws
    // them within, and would cut the second line off.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (!index.data(kSubtitleRole).toString().isEmpty())
            size += QSize(8, option.fontMetrics.lineSpacing() / 2);
        return size;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString subtitle = index.data(kSubtitleRole).toString();
        if (!subtitle.isEmpty())
            option->text += QChar::LineSeparator + subtitle;
    }
};

} // namespace

void showSubtitles(QAbstractItemView* view) {
    view->setItemDelegate(new SubtitleDelegate(view));
}

} // namespace corvanta
