#pragma once

#include "errors.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPrinter;

// No printer to print on, or the printer refused the job.
class EPrintError : public EPlatformError {
    using EPlatformError::EPlatformError;
};

// A report to print: plain lines in one font.
struct TPrintJob {
    QString Title; // the job's name in the printer's queue
    QStringList Lines;
    // A size given in pixels is taken as pixels of a screen of 96 per inch, so that the
    // printout keeps the size the text has on screen.
    QFont Font;
};

// Where a line, or the wrapped piece of one, landed: the page (from 0) and its place in
// the printer's pixels, within the printable area.
struct TPrintedLine {
    int Page = 0;
    int Line = 0; // its index in the job's lines
    QString Text;
    QRectF Rect;
};

// Prints one copy of `job` on `printer`, which is set up but not yet started: the lines
// from the top of the printable area one below the other, a line too wide for the page
// wrapped at a blank (or anywhere, when it has none), a new page when one is full.
QList<TPrintedLine> PrintLines(QPrinter& printer, const TPrintJob& job);

// Prints the program's reports; the application holds one, and tests put their own in.
class TPrinterSeam {
public:
    virtual ~TPrinterSeam() = default;
    // One copy of `job` on the default printer, without asking the user anything. Throws
    // EPrintError when there is no default printer or the job fails.
    virtual void Print(const TPrintJob& job);
};
