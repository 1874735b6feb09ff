/*
 * Writes a test book as a PDF with QPdfWriter: one A5 page per entry, its heading in bold at the
 * top, its text below the heading's actual height, and "Page N" centred at the foot, counted from
 * 1.
 */
#include "bookwriter.h"

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

bool WriteBook(const QString& path, const QString& title, const QList<TBookPage>& pages) {
    QPdfWriter writer(path);
    writer.setTitle(title);
    writer.setPageSize(QPageSize(QPageSize::A5));
    // At 144 dots per inch the 72-dot margins below are half an inch.
    writer.setResolution(144);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const QRect page = painter.viewport();
    const QRect body = page.adjusted(72, 72, -72, -72);
    const QFont text(QStringLiteral("DejaVu Sans"), 10);
    const QFont heading(QStringLiteral("DejaVu Sans"), 18, QFont::Bold);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // The writer starts with one page, so a new page is added only before the second and later
        // entries.
        if (i > 0 && !writer.newPage())
            return false;
        painter.setFont(heading);
        QRect headingBox;
        painter.drawText(body, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, pages[i].Heading,
                         &headingBox);
        painter.setFont(text);
        // Body text starts 36 dots below the wrapped heading's bounding box, however many lines it
        // took.
        painter.drawText(body.adjusted(0, headingBox.height() + 36, 0, 0),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, pages[i].Text);
        painter.drawText(page.adjusted(0, 0, 0, -36), Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("Page %1").arg(i + 1));
    }
    return painter.end();
}
