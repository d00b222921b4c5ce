#pragma once

#include <QWidget>

namespace corvanta {

// A control of a main-window tab, found by its objectName.
template <typename Control> Control* tabControl(QWidget* tab, const char* name) {
    return tab->findChild<Control*>(QString::fromLatin1(name));
}

} // namespace corvanta
