/*
 * Fills lines greedily. Pieces of text gather in one open line until the next no longer fits; that
 * line is then closed and the piece starts a new one. Only a piece too long for a line of its own
 * goes through Qt's text layout. Blanks at the breaks are trimmed at the very end.
 */
#include "common/ui/textlines.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace shopdesk {
namespace {

// The lines Qt breaks the text into, from the first one on.
QStringList qtLines(const QString &text, const QFont &font, double width, bool breakAnywhere, QPaintDevice *device)
{
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(breakAnywhere ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A zero or negative width is raised to 1, so the layout gets a positive width to work
        // with.
        line.setLineWidth(std::max(1.0, width));
        lines.append(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return lines;
}

QString withoutTrailingBlanks(const QString &line)
{
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace())
        --end;
    return line.left(end);
}

QString withoutLeadingBlanks(const QString &line)
{
    qsizetype start = 0;
    while (start < line.size() && line.at(start).isSpace())
        ++start;
    return line.mid(start);
}

} // namespace

QStringList breakTextLines(const QString &text, const QFont &font, double width, bool breakAnywhere,
                           QPaintDevice *device)
{
    const QFontMetricsF metrics(font, device);
    // Trailing blanks do not count, as they are cut off later.
    const auto fits = [&](const QString &line) {
        return metrics.horizontalAdvance(withoutTrailingBlanks(line)) <= width;
    };
    // Each piece with the blanks before it: a text's leading blanks indent it.
    static const QRegularExpression piece(QStringLiteral("\\s*\\S+"));
    QStringList lines;
    QString current;
    for (const QRegularExpressionMatch &m : piece.globalMatch(text)) {
        const QString next = m.captured(0);
        // With room for 10 equal letters, "abcd efgh ijkl" joins "abcd" and " efgh" (9); " ijkl"
        // would make 14, so it opens the next line as "ijkl".
        if (fits(current + next)) {
            current += next;
            continue;
        }
        // An empty current falls through to the layout, so no empty line is put before an
        // over-indented first piece.
        if (!current.isEmpty() && fits(withoutLeadingBlanks(next))) {
            lines.append(current);
            current = withoutLeadingBlanks(next);
            continue;
        }
        // Longer than a line by itself: it starts where the line has room.
        QStringList broken = qtLines(current + next, font, width, breakAnywhere, device);
        // The last part stays open so that following pieces can join it.
        current = broken.takeLast();
        lines += broken;
    }
    // A text that is empty or all blanks has no pieces and comes back as one empty line.
    lines.append(current);
    // The first line alone keeps its leading blanks, the text's indent.
    for (qsizetype i = 0; i < lines.size(); ++i)
        lines[i] = withoutTrailingBlanks(i == 0 ? lines.at(i) : withoutLeadingBlanks(lines.at(i)));
    return lines;
}

} // namespace shopdesk
