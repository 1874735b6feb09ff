/*
 * Draws the publisher's logo and the start screen's product banner in code, and loads optional
 * logo bitmaps from a folder. Both drawn pictures share one emblem that DrawEmblem scales to
 * whatever box it is given. ProductPicture derives its font sizes and text boxes from the
 * requested width and height. LoadLogos fills the three labels in order from the numbered files.
 */
#include "pictures.h"

#include "paths.h"

#include <QFont>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor Teal(0, 128, 128);
const QColor DeepTeal(0, 84, 92);
const QColor Gold(222, 170, 40);

// A stylised valley: two hills under a sun, the emblem of both pictures.
void DrawEmblem(QPainter& painter, const QRectF& box) {
    // Save and restore keep the emblem's no-pen and brush settings from leaking into the caller's
    // later text drawing.
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Gold);
    // The sun's diameter is 34% of the box width; it is centred horizontally, with its top 12% of
    // the height down. A 64-wide box gives a sun about 21.8 pixels across.
    const qreal sun = box.width() * 0.34;
    painter.drawEllipse(
        QRectF(box.center().x() - sun / 2, box.top() + box.height() * 0.12, sun, sun));
    QPainterPath hills;
    hills.moveTo(box.left(), box.bottom());
    hills.lineTo(box.left() + box.width() * 0.38, box.top() + box.height() * 0.42);
    hills.lineTo(box.left() + box.width() * 0.58, box.top() + box.height() * 0.66);
    hills.lineTo(box.left() + box.width() * 0.74, box.top() + box.height() * 0.50);
    hills.lineTo(box.right(), box.bottom());
    hills.closeSubpath();
    painter.setBrush(Teal);
    painter.drawPath(hills);
    painter.restore();
}

} // namespace

QPixmap PublisherLogo() {
    QPixmap logo(244, 84);
    logo.fill(Qt::white);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawEmblem(painter, QRectF(8, 10, 64, 62));

    QFont name(QStringLiteral("Sans Serif"));
    name.setPixelSize(28);
    name.setBold(true);
    painter.setFont(name);
    painter.setPen(DeepTeal);
    painter.drawText(QRectF(80, 8, 160, 44), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Examvale"));

    painter.setPen(QPen(Gold, 2));
    painter.drawLine(QPointF(82, 52), QPointF(234, 52));

    QFont tag(QStringLiteral("Sans Serif"));
    tag.setPixelSize(11);
    painter.setFont(tag);
    painter.setPen(Qt::darkGray);
    painter.drawText(QRectF(82, 56, 158, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Certification practice exams"));
    return logo;
}

QPixmap ProductPicture(const QString& title, int width, int height) {
    // The pixmap is not filled first because the gradient below covers every pixel.
    QPixmap picture(width, height);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, width, 0);
    band.setColorAt(0, DeepTeal);
    band.setColorAt(1, Teal);
    painter.fillRect(picture.rect(), band);

    // The white tile is a square of height minus 16, placed 8 pixels in. Height 60 gives a
    // 44-pixel tile, an emblem 36 across at 12,12, and text starting at x = 64.
    const qreal emblem = height - 16;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(8, 8, emblem, emblem), 6, 6);
    DrawEmblem(painter, QRectF(12, 12, emblem - 8, emblem - 8));

    QFont name(QStringLiteral("Sans Serif"));
    // The title font is two fifths of the height, so 24 pixels at height 60, bottom-aligned in the
    // banner's upper 60%.
    name.setPixelSize(height * 2 / 5);
    name.setBold(true);
    painter.setFont(name);
    painter.setPen(Qt::white);
    const qreal textLeft = emblem + 20;
    painter.drawText(QRectF(textLeft, 4, width - textLeft - 6, height * 0.6),
                     Qt::AlignLeft | Qt::AlignBottom, title);

    QFont tag(QStringLiteral("Sans Serif"));
    // The tagline font is a sixth of the height but never below 9 pixels: a 48-high banner gets 9,
    // not 8.
    tag.setPixelSize(qMax(9, height / 6));
    tag.setItalic(true);
    painter.setFont(tag);
    painter.setPen(Gold);
    painter.drawText(QRectF(textLeft, height * 0.62, width - textLeft - 6, height * 0.34),
                     Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Exam preparation software"));
    return picture;
}

void LoadLogos(const QString& folder, QLabel* logo1, QLabel* logo2, QLabel* logo3) {
    QLabel* const logos[] = {logo1, logo2, logo3};
    for (int k = 1; k <= 3; ++k) {
        const QString path = folder + QStringLiteral("/Logo%1.bmp").arg(k);
        if (!FileExists(path))
            continue;
        // A file that exists but does not decode gives a null pixmap, so its label keeps its
        // current picture.
        const QPixmap picture(ResolvePath(path));
        if (!picture.isNull())
            logos[k - 1]->setPixmap(picture);
    }
}
