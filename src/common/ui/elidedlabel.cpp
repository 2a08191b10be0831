#include "common/ui/elidedlabel.h"

#include <QPainter>

namespace shopdesk {

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

int ElidedLabel::lineHeight() const
{
    // One line of any text, empty or not (Chinese glyphs of a fallback font
    // stand taller than the line spacing), so that a text shown later moves
    // nothing.
    const QFontMetrics fm = fontMetrics();
    return qMax(fm.lineSpacing(), fm.boundingRect(QStringLiteral("国Ág…")).height())
         + 2 * (frameWidth() + margin());
}

QSize ElidedLabel::sizeHint() const { return {QLabel::sizeHint().width(), lineHeight()}; }

QSize ElidedLabel::minimumSizeHint() const
{
    // Room for a few characters and the frame; the rest is elided.
    const QSize whole = QLabel::minimumSizeHint();
    const int frame = 2 * (frameWidth() + margin());
    return {qMin(whole.width(), fontMetrics().horizontalAdvance(QStringLiteral("…")) * 4 + frame), lineHeight()};
}

void ElidedLabel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    setToolTip(shown == text() ? QString() : text());
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(room, int(alignment()) | Qt::TextSingleLine, shown);
}

} // namespace shopdesk
