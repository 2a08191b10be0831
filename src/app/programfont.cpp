/*
 * Changes just the family of the application's font, keeping its size and weight. Call it once the
 * QApplication exists, since the font database needs it.
 */
#include "app/programfont.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace shopdesk {

void applyProgramFont()
{
    const QStringList families = QFontDatabase::families();
    QFont font = QApplication::font();
    font.setFamily(families.contains(QStringLiteral("Noto Sans CJK SC")) ? QStringLiteral("Noto Sans CJK SC")
                                                                           : QStringLiteral("WenQuanYi Micro Hei"));
    QApplication::setFont(font);
}

} // namespace shopdesk
