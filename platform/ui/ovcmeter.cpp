/*
 * Paints a sunken panel with a bar filling the stored percentage of its inside, with a shadow edge
 * on the bar's bottom and right. Setters repaint only when something changes.
 */
#include "ovcmeter.h"

#include <QPainter>
#include <qdrawutil.h>

TOvcMeter::TOvcMeter(QWidget* parent) : QWidget(parent) {}

void TOvcMeter::SetPercent(int value) {
    // Stored in a byte: only the low eight bits of what is handed over survive.
    const int byte = static_cast<int>(static_cast<unsigned>(value) & 0xFFu);
    // For example, 300 keeps 44; -1 keeps 255, stored as 100; 356 keeps 100.
    const auto stored = static_cast<unsigned char>(byte > 100 ? 100 : byte);
    if (stored == FPercent)
        return;
    FPercent = stored;
    update();
}

void TOvcMeter::SetBarColor(const QColor& color) {
    FBarColor = color;
    update();
}

void TOvcMeter::SetShadowColor(const QColor& color) {
    FShadowColor = color;
    update();
}

void TOvcMeter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect frame = rect();
    painter.fillRect(frame, palette().color(QPalette::Button));
    // A sunken two-pixel edge, as the old bar had.
    qDrawShadePanel(&painter, frame, palette(), true, 2);
    const QRect inside = frame.adjusted(2, 2, -2, -2);
    // Rounded to the nearest pixel: 96 pixels at 50% gives (4800+50)/100 = 48. At 1% of 40 pixels
    // it gives 0, so only the panel is drawn.
    const int filled = (inside.width() * FPercent + 50) / 100;
    if (filled <= 0)
        return;
    const QRect bar(inside.left(), inside.top(), filled, inside.height());
    painter.fillRect(bar, FBarColor);
    // At most two pixels, and thinner on a bar narrower or lower than that.
    const int edge = qMin(2, qMin(bar.width(), bar.height()));
    painter.fillRect(QRect(bar.left(), bar.bottom() - edge + 1, bar.width(), edge), FShadowColor);
    painter.fillRect(QRect(bar.right() - edge + 1, bar.top(), edge, bar.height()), FShadowColor);
}
