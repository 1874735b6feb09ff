/*
 * Lays out each job line at the printer's resolution, wrapping to the page width, and draws the
 * pieces top-down. A new page starts when the next piece would pass the bottom. Returns where each
 * piece landed. TPrinterSeam sends a job through this to the default printer and ignores that
 * list.
 */
#include "printing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>

namespace {

// A 12-pixel font becomes 12 * 72 / 96 = 9 points; a font sized in points is kept as it is.
QFont PrinterFont(const QFont& font) {
    QFont printed(font);
    if (font.pixelSize() > 0)
        printed.setPointSizeF(font.pixelSize() * 72.0 / 96.0);
    return printed;
}

} // namespace

QList<TPrintedLine> PrintLines(QPrinter& printer, const TPrintJob& job) {
    printer.setDocName(job.Title);
    printer.setCopyCount(1);
    QPainter painter;
    if (!painter.begin(&printer))
        throw EPrintError(
            QStringLiteral("Printing \"%1\" failed: the printer cannot be opened").arg(job.Title));
    // Bound to the printer so that layout and metrics are in printer pixels.
    const QFont font(PrinterFont(job.Font), &printer);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const qreal pageWidth = printer.width();
    const qreal pageHeight = printer.height();
    const qreal lineSpacing = QFontMetricsF(font, &printer).lineSpacing();

    QList<TPrintedLine> printed;
    int page = 0;
    qreal top = 0;
    for (int index = 0; index < job.Lines.size(); ++index) {
        QTextLayout layout(job.Lines[index], font, &printer);
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        // Every piece gets the full page width and a zero position, because each one is drawn
        // later at its own running top.
        for (QTextLine piece = layout.createLine(); piece.isValid(); piece = layout.createLine()) {
            piece.setLineWidth(pageWidth);
            piece.setPosition(QPointF(0, 0));
        }
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine piece = layout.lineAt(i);
            // At least one line spacing, so a short piece still advances by a full line.
            const qreal height = qMax(piece.height(), lineSpacing);
            // A page that has a line on it takes no more when the next does not fit.
            if (top > 0 && top + height > pageHeight) {
                if (!printer.newPage())
                    throw EPrintError(QStringLiteral("Printing \"%1\" failed").arg(job.Title));
                ++page;
                top = 0;
            }
            piece.draw(&painter, QPointF(0, top));
            printed.append({page, index,
                            job.Lines[index].mid(piece.textStart(), piece.textLength()),
                            QRectF(0, top, piece.naturalTextWidth(), height)});
            top += height;
        }
    }
    // A failed end or a printer in its error state means the job did not print, even though every
    // line was drawn.
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw EPrintError(QStringLiteral("Printing \"%1\" failed").arg(job.Title));
    return printed;
}

void TPrinterSeam::Print(const TPrintJob& job) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw EPrintError(QStringLiteral("There is no default printer currently selected"));
    // High resolution makes the page width and height, and so the wrapping, follow the printer's
    // own resolution.
    QPrinter printer(info, QPrinter::HighResolution);
    PrintLines(printer, job);
}
