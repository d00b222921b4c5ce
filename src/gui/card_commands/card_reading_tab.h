#pragma once

#include <QWidget>

namespace corvanta {

// Tab 0 "读卡信息": the card-content text `iccontent` and the card tools' buttons.
class CardReadingTab : public QWidget {
    Q_OBJECT

public:
    explicit CardReadingTab(QWidget* parent = nullptr);
};

} // namespace corvanta
