/*
 * Implements TrsSuperCheck, a checkable button painted by hand. Turning a box on runs
 * UncheckGroup, which unchecks the same parent's direct children that share its positive GroupID.
 * Because this runs from toggled, it covers both clicks and SetChecked. paintEvent draws the box
 * in the chosen style, the mark when checked, the caption, and a focus frame, while hitButton
 * makes the whole widget clickable.
 */
#include "supercheck.h"

#include <QPainter>
#include <QPainterPath>

TrsSuperCheck::TrsSuperCheck(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    // Only turning a box on acts. The siblings' own toggled(false) signals do nothing, so there is
    // no chain of unchecks.
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        if (checked)
            UncheckGroup();
    });
}

void TrsSuperCheck::SetStyle(TCheckStyle style) {
    if (style == FStyle)
        return;
    FStyle = style;
    update();
}

void TrsSuperCheck::UncheckGroup() {
    // A GroupID of 0 or below, or a box without a parent, keeps the box independent.
    if (FGroupID <= 0 || !parentWidget())
        return;
    const auto siblings =
        parentWidget()->findChildren<TrsSuperCheck*>(QString(), Qt::FindDirectChildrenOnly);
    for (TrsSuperCheck* other : siblings)
        if (other != this && other->FGroupID == FGroupID)
            other->setChecked(false);
}

QSize TrsSuperCheck::sizeHint() const {
    const int captionWidth = fontMetrics().horizontalAdvance(text());
    // Example: a font 16 pixels high against a box of 13 gives a height of max(13, 16) + 2 = 18.
    return {CaptionLeft + captionWidth + 2, qMax(BoxSize, fontMetrics().height()) + 2};
}

bool TrsSuperCheck::hitButton(const QPoint& pos) const {
    // The caption answers a click as well as the box.
    return rect().contains(pos);
}

void TrsSuperCheck::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);

    const bool enabled = isEnabled();
    const QColor ink = enabled ? QColor(Qt::black) : QColor(Qt::gray);
    // Half-pixel offsets put the one-pixel outline on pixel centres, so a 13-pixel box is drawn as
    // 12 x 12.
    const QRectF box(0.5, (height() - BoxSize) / 2 + 0.5, BoxSize - 1, BoxSize - 1);

    // Only the round outline is antialiased, so the square outline stays sharp.
    painter.setRenderHint(QPainter::Antialiasing, FStyle == csRound);
    painter.setPen(QPen(enabled ? QColor(0x40, 0x40, 0x40) : QColor(Qt::gray), 1));
    painter.setBrush(isDown() ? QColor(0xC0, 0xC0, 0xC0) : QColor(Qt::white));
    if (FStyle == csRound)
        painter.drawEllipse(box);
    else
        painter.drawRect(box);

    if (isChecked()) {
        const QRectF inner = box.adjusted(3, 3, -3, -3);
        switch (FStyle) {
        case csSquareX:
            painter.setPen(QPen(ink, 1.5));
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.drawLine(inner.topLeft(), inner.bottomRight());
            painter.drawLine(inner.topRight(), inner.bottomLeft());
            break;
        case csSquareCheck: {
            painter.setPen(QPen(ink, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.setRenderHint(QPainter::Antialiasing, true);
            QPainterPath tick;
            tick.moveTo(inner.left(), inner.center().y());
            tick.lineTo(inner.left() + inner.width() * 0.4, inner.bottom() - 0.5);
            tick.lineTo(inner.right(), inner.top());
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(tick);
            break;
        }
        case csRound:
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            painter.drawEllipse(box.center(), 2.5, 2.5);
            break;
        }
    }

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(ink);
    const QRect caption(CaptionLeft, 0, width() - CaptionLeft, height());
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text());
    if (hasFocus()) {
        // The dotted frame surrounds the caption's actual text and is clipped to the widget, so it
        // never runs off the edge.
        const QRect used = painter.boundingRect(caption, Qt::AlignLeft | Qt::AlignVCenter, text());
        painter.setPen(QPen(ink, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(used.adjusted(-1, 0, 0, -1) & rect().adjusted(0, 0, -1, -1));
    }
}
