#include "app/skin.h"

#include <QApplication>
#include <QPalette>
#include <QRandomGenerator>

namespace shopdesk {

SkinCycle::SkinCycle() : randomHue([] { return int(QRandomGenerator::global()->bounded(1, 256)); }) {}

void SkinCycle::press()
{
    switch (state_) {
    case 1:
        hue_ = randomHue();
        applySkinHue(hue_);
        state_ = 2;
        break;
    case 2:
        // The second press re-tints; there is no glass effect to turn off here.
        hue_ = randomHue();
        applySkinHue(hue_);
        state_ = 3;
        break;
    case 3:
        hue_ = 0;
        applySkinHue(0);
        state_ = 1;
        break;
    default:
        state_ = 1;
        break;
    }
}

void applySkinHue(int hue)
{
    // The look the program started with is what the plain state returns to.
    static const QPalette plain = QApplication::palette();
    if (hue <= 0) {
        QApplication::setPalette(plain);
        return;
    }
    // The skin's hue runs 1..255 around the colour circle; saturation is kept
    // low so text stays readable on every tint.
    const int h = (hue * 360 / 256) % 360;
    QPalette p = plain;
    const QColor window = QColor::fromHsv(h, 38, 236);
    const QColor button = QColor::fromHsv(h, 48, 226);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::Base, QColor::fromHsv(h, 8, 253));
    p.setColor(QPalette::AlternateBase, QColor::fromHsv(h, 20, 244));
    p.setColor(QPalette::Highlight, QColor::fromHsv(h, 150, 170));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Light, window.lighter(115));
    p.setColor(QPalette::Midlight, window.lighter(105));
    p.setColor(QPalette::Mid, window.darker(130));
    p.setColor(QPalette::Dark, window.darker(160));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        p.setColor(QPalette::Active, role, Qt::black);
        p.setColor(QPalette::Inactive, role, Qt::black);
    }
    QApplication::setPalette(p);
}

} // namespace shopdesk
