#include "gui/widgets/chinese_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace corvanta {

bool useChineseTexts() {
    static const bool loaded = [] {
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        QLocale::setDefault(chinese);
        // Owned by the application, so it lives as long as the texts it gives.
        auto* qtTexts = new QTranslator(QCoreApplication::instance());
        if (!qtTexts->load(QStringLiteral("qtbase_zh_CN"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            delete qtTexts;
            return false;
        }
        return QCoreApplication::installTranslator(qtTexts);
    }();
    return loaded;
}

} // namespace corvanta
