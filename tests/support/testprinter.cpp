/*
 * Prints each job into a numbered PDF in a temporary folder and keeps a TPrintout of it. The
 * placed line pieces come back from PrintLines and are stored with the page width. PrintedLines
 * puts wrapped pieces back together.
 */
#include "testprinter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <stdexcept>

QStringList TPrintout::PrintedLines() const {
    QStringList lines;
    int last = -1;
    for (const TPrintedLine& placed : Placed) {
        if (placed.Line == last)
            lines.last() += placed.Text;
        else
            lines << placed.Text;
        last = placed.Line;
    }
    return lines;
}

TTestPrinter::TTestPrinter() {
    if (!FFolder.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

void TTestPrinter::Print(const TPrintJob& job) {
    // Throws before anything is recorded, so Printouts is left unchanged.
    if (NoPrinter)
        throw EPrintError(QStringLiteral("There is no default printer currently selected"));
    TPrintout printout;
    printout.Job = job;
    // Named after the count so far: the first job is job1.pdf.
    printout.PdfPath = FFolder.filePath(QStringLiteral("job%1.pdf").arg(Printouts.size() + 1));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printout.PdfPath);
    printer.setResolution(300);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    printout.Placed = PrintLines(printer, job);
    printout.PageWidth = printer.width();
    Printouts.append(printout);
}
