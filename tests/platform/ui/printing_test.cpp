/*
 * Tests printing a TPrintJob, which holds a title, its lines and a font. TTestPrinter records
 * where each piece of a line landed, by page, rectangle and source line, and writes a PDF that the
 * tests read back for the title and page count. The tests cover line spacing, wrapping at blanks,
 * breaking onto new pages within A4 margins, pixel-sized fonts scaled to the printer's resolution,
 * and the error raised when there is no default printer.
 */
#include "printing.h"
#include "testprinter.h"

#include "application.h"

#include <QFile>
#include <QPrinterInfo>
#include <gtest/gtest.h>

namespace {

// Jobs default to the application's monospaced font at 13 pixels.
TPrintJob Job(const QStringList& lines, int pixels = 13) {
    return {QStringLiteral("Examination Score Report"), lines, TApplication::MonoFont(pixels)};
}

// An unreadable file gives an empty array, so the checks that follow fail instead of throwing.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A text as the PDF writer stores it in the document's information: UTF-16 with its mark.
QByteArray PdfText(const QString& text) {
    // Each QChar is one UTF-16 code unit, written high byte first after the FE FF byte-order mark.
    QByteArray bytes("\xFE\xFF");
    for (const QChar c : text)
        bytes += char(c.unicode() >> 8) + QByteArray(1, char(c.unicode() & 0xFF));
    return bytes;
}

// Reads up to eight bytes after the first "/Count ", cut at the first newline and trimmed, so
// "/Count 3\n" gives 3. Without the key it gives -1.
int PdfPageCount(const QByteArray& pdf) {
    const qsizetype at = pdf.indexOf("/Count ");
    return at < 0 ? -1 : pdf.mid(at + 7, 8).split('\n').first().trimmed().toInt();
}

TEST(PrintingTest, PutsTheLinesOneBelowTheOther) {
    TTestPrinter printer;
    const QStringList lines = {"", "Examination Score Report for Routing", "Grade: Pass",
                               " 1. A" + QString(68, u'.') + "75% Correct"};
    printer.Print(Job(lines));
    ASSERT_EQ(printer.Printouts.size(), 1);
    const TPrintout& printout = printer.Printouts[0];
    EXPECT_EQ(printout.PrintedLines(), lines);
    ASSERT_EQ(printout.Placed.size(), lines.size()) << "84 characters fit the width of a page";
    const qreal spacing = printout.Placed[1].Rect.top() - printout.Placed[0].Rect.top();
    EXPECT_GT(spacing, 0) << "an empty line takes its place too";
    for (qsizetype i = 0; i < printout.Placed.size(); ++i) {
        EXPECT_EQ(printout.Placed[i].Page, 0);
        EXPECT_DOUBLE_EQ(printout.Placed[i].Rect.top(), i * spacing);
    }
    // Read back from the PDF: the job's name and one page.
    const QByteArray pdf = ReadFile(printout.PdfPath);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_TRUE(pdf.contains(PdfText("Examination Score Report")));
    EXPECT_EQ(PdfPageCount(pdf), 1);
}

// Sixty numbered words run to about 420 characters with blanks between them, and the 300 x's have
// no blank at which to break.
TEST(PrintingTest, WrapsALineTooWideForThePageAtBlanks) {
    TTestPrinter printer;
    QString words;
    for (int i = 0; i < 60; ++i)
        words += QStringLiteral("word%1 ").arg(i);
    const QString unbroken(300, u'x');
    printer.Print(Job({words.trimmed(), unbroken, "after"}));
    const TPrintout& printout = printer.Printouts[0];
    EXPECT_EQ(printout.PrintedLines(), QStringList({words.trimmed(), unbroken, "after"}));
    EXPECT_GT(printout.Placed.size(), 4);
    QStringList firstLine;
    int unbrokenPieces = 0;
    for (const TPrintedLine& placed : printout.Placed) {
        EXPECT_LE(placed.Rect.right(), printout.PageWidth) << placed.Text.toStdString();
        if (placed.Line == 0)
            firstLine << placed.Text;
        // Counts the pieces of the line without blanks, which must be broken somewhere other than
        // a blank.
        unbrokenPieces += placed.Line == 1;
    }
    ASSERT_GT(firstLine.size(), 1);
    for (qsizetype i = 0; i + 1 < firstLine.size(); ++i)
        EXPECT_TRUE(firstLine[i].endsWith(u' '))
            << "broken at a blank: " << firstLine[i].toStdString();
    EXPECT_GT(unbrokenPieces, 1) << "a line without blanks is broken anywhere";
    EXPECT_EQ(printout.Placed.last().Text, "after");
}

// Two hundred short lines need at least three pages. Each new page follows the last and starts at
// the top.
TEST(PrintingTest, StartsANewPageWhenOneIsFull) {
    TTestPrinter printer;
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("Line %1").arg(i);
    printer.Print(Job(lines));
    const TPrintout& printout = printer.Printouts[0];
    EXPECT_EQ(printout.PrintedLines(), lines);
    EXPECT_GE(printout.Pages(), 3);
    int page = 0;
    qreal bottom = 0;
    for (const TPrintedLine& placed : printout.Placed) {
        if (placed.Page != page) {
            EXPECT_EQ(placed.Page, page + 1);
            EXPECT_EQ(placed.Rect.top(), 0) << "a new page starts at its top";
            page = placed.Page;
        }
        bottom = qMax(bottom, placed.Rect.bottom());
    }
    // A4 less 15 mm margins at 300 per inch.
    EXPECT_LE(bottom, (297.0 - 30.0) / 25.4 * 300.0);
    EXPECT_EQ(PdfPageCount(ReadFile(printout.PdfPath)), printout.Pages());
}

// 13 pixels on a 96-per-inch screen is 13 × 72 / 96 = 9.75 points, so both jobs must space their
// lines alike. At 300 per inch that is about 40 units, above the floor of 30.
TEST(PrintingTest, AFontInPixelsKeepsItsScreenSize) {
    TTestPrinter printer;
    QFont points = TApplication::MonoFont(13);
    points.setPointSizeF(9.75); // 13 pixels of a 96-per-inch screen
    printer.Print(Job({"a", "b"}, 13));
    printer.Print({QStringLiteral("Job"), {"a", "b"}, points});
    const qreal pixels = printer.Printouts[0].Placed[1].Rect.top();
    EXPECT_DOUBLE_EQ(pixels, printer.Printouts[1].Placed[1].Rect.top());
    EXPECT_GT(pixels, 30) << "about a sixth of an inch at 300 per inch";
}

// Skipped where a printer is installed, so that the test never prints. TPrinterSeam is the real
// printing path, used here instead of the test printer.
TEST(PrintingTest, WithoutADefaultPrinterPrintingFails) {
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a printer is installed here: nothing is sent to it";
    TPrinterSeam seam;
    try {
        seam.Print(Job({"line"}));
        FAIL() << "printed without a printer";
    } catch (const EPrintError& error) {
        EXPECT_EQ(error.Message(), "There is no default printer currently selected");
    }
}

} // namespace
