/*
 * Paints the panel: an optional colour fill first, then two one-pixel shaded frames drawn over it.
 */
#include "bevelpanel.h"

#include <QPainter>
#include <qdrawutil.h>

void TBevelPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (FFill.isValid())
        painter.fillRect(rect(), FFill);
    qDrawShadePanel(&painter, rect(), palette(), true, 1);
    // Inset by one pixel on every side so this frame lies just inside the first.
    qDrawShadePanel(&painter, rect().adjusted(1, 1, -1, -1), palette(), false, 1);
}
