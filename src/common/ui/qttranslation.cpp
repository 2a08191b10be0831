/*
 * Loads Qt's Chinese texts and returns the translator only when loading and installing both
 * succeeded.
 */
#include "common/ui/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace shopdesk {

QTranslator *installQtChineseTranslation()
{
    // The application object must already exist, because it becomes the parent.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

} // namespace shopdesk
