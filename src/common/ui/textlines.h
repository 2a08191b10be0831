#pragma once
// Breaking a text too long for one printed line into lines of a width.
#include <QString>
#include <QStringList>

class QFont;
class QPaintDevice;

namespace shopdesk {

// The text's lines at most width wide (device pixels of the device, whose
// metrics the painted text follows). Lines break at blanks first, so that
// what blanks set apart — "联系人：张三", a phone number, "14:07" — stays
// whole; a piece longer than a line breaks where the Unicode line-breaking
// rules allow (between Chinese characters, never inside a number), or
// anywhere when breakAnywhere. A word that cannot break is left whole on a line of its
// own, wider than the width. Blanks where a line breaks are dropped.
QStringList breakTextLines(const QString &text, const QFont &font, double width, bool breakAnywhere,
                           QPaintDevice *device);

} // namespace shopdesk
