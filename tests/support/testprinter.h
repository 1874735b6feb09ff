#pragma once

#include "printing.h"

#include <QList>
#include <QTemporaryDir>

// A job as it came out of the printer: what was asked, and where each line went on the
// pages of the PDF it was printed onto.
struct TPrintout {
    TPrintJob Job;
    QString PdfPath;
    QList<TPrintedLine> Placed;
    qreal PageWidth = 0; // the printable width, in the PDF's pixels

    // The job's lines as they were placed, wrapped pieces joined again.
    QStringList PrintedLines() const;
    int Pages() const { return Placed.isEmpty() ? 1 : Placed.last().Page + 1; }
};

// Prints every job onto a PDF file of its own (A4, 300 per inch) in a temporary folder,
// through the same layout as the real printer, and keeps what was printed.
class TTestPrinter : public TPrinterSeam {
public:
    TTestPrinter();
    void Print(const TPrintJob& job) override;

    QList<TPrintout> Printouts;
    // Set to make the next print fail as a missing printer would.
    bool NoPrinter = false;

private:
    QTemporaryDir FFolder;
};
