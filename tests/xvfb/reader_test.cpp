// The reference book's Goto on the bundled sample test, with the reader on a real display.
#include "dbcontrols.h"
#include "disclaimer.h"
#include "display.h"
#include "driving.h"
#include "programfixture.h"
#include "questions.h"
#include "reader.h"
#include "startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// How far the shown picture is from the page rendered at the same width, in mean grey levels
// over the shown height: small when the page at the top of the view is that page. The page's
// top may sit a few pixels off the view's top (the view's margin).
double Distance(const QImage& shown, const QImage& page) {
    const QImage a = shown.convertToFormat(QImage::Format_Grayscale8);
    const QImage b = page.convertToFormat(QImage::Format_Grayscale8);
    const int width = std::min(a.width(), b.width());
    double best = 255;
    for (int offset = 0; offset <= 12; ++offset) {
        const int height = std::min(a.height() - offset, b.height());
        double total = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                total += std::abs(int(a.constScanLine(y + offset)[x]) - int(b.constScanLine(y)[x]));
        best = std::min(best, total / (double(width) * height));
    }
    return best;
}

TEST(ReaderOnScreen, GotoOnTheSampleTestShowsEachTopicsPage) {
    REQUIRE_REAL_DISPLAY();
    TProgramFixture F;
    const QDir bin(QCoreApplication::applicationDirPath() + "/../bin");
    for (const QString name : {"ev101.ini", "ev101.dbf", "ev101.dbt", "ev101.pdf"})
        ASSERT_TRUE(QFile::copy(bin.filePath(name), F.ProgramFolder() + "/" + name))
            << qPrintable(name);
    TProgram& program = F.Start();
    F.FireSplash();
    Click(program.StartUp, "NextBtn");
    Click(program.Disclaimer, "SelectAllBtn");
    Click(program.Disclaimer, "NextBtn");
    TQuestions& screen = *program.Questions;
    ASSERT_TRUE(screen.isVisible());

    // A question with more than one topic.
    for (int i = 0; i < 40; ++i) {
        Click(&screen, "ShowRefsBtn");
        if (screen.ListBox2->count() > 1)
            break;
        Click(&screen, "NewNextBtn");
    }
    ASSERT_GT(screen.ListBox2->count(), 1);

    const QString book = F.ProgramFolder() + "/ev101.pdf";
    QPdfDocument document;
    ASSERT_EQ(document.load(book), QPdfDocument::Error::None);
    const TDBEdit* pages[] = {screen.top1acropg, screen.top2acropg, screen.top3acropg};
    for (int row = 0; row < screen.ListBox2->count(); ++row) {
        const QString topic = screen.ListBox2->item(row)->text();
        SCOPED_TRACE(topic.toStdString());
        screen.ListBox2->setCurrentRow(row);
        Click(&screen, "GoToBtn");
        TReaderWindow* reader = F.App().Reader().Window(book);
        ASSERT_NE(reader, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(reader));
        const int page = pages[row]->Text().toInt();
        EXPECT_EQ(reader->CurrentPage(), page);
        // The sample's page of a topic is headed by the topic.
        EXPECT_TRUE(document.getAllText(page - 1).text().simplified().startsWith(topic));

        // What the view shows at its top is that page, not its neighbours; the pages are
        // drawn in the background, so give them time.
        QWidget* viewport = reader->PageView->viewport();
        const QMargins margins = reader->PageView->documentMargins();
        const int pageWidth = viewport->width() - margins.left() - margins.right();
        auto rendered = [&](int shownPage) {
            const QSizeF points = document.pagePointSize(shownPage - 1);
            const QSize size(pageWidth, qRound(points.height() * pageWidth / points.width()));
            QImage onPaper(size, QImage::Format_RGB32);
            onPaper.fill(Qt::white);
            QPainter(&onPaper).drawImage(0, 0, document.render(shownPage - 1, size));
            return onPaper;
        };
        double distance = 255;
        QImage shown;
        for (int attempt = 0; attempt < 50 && distance > 1; ++attempt) {
            QTest::qWait(100);
            shown =
                viewport->grab().toImage().copy(margins.left(), 0, pageWidth, viewport->height());
            distance = Distance(shown, rendered(page));
        }
        EXPECT_LT(distance, 1);
        for (const int neighbour : {page - 1, page + 1})
            EXPECT_GT(Distance(shown, rendered(neighbour)), distance) << "page " << neighbour;

        const QString shots = qEnvironmentVariable("QUILLMONT_SCREENSHOTS");
        if (!shots.isEmpty())
            reader->grab().save(QStringLiteral("%1/reader-page-%2.png").arg(shots).arg(page));
    }
    EXPECT_EQ(F.App().Reader().Windows().size(), 1);
}

} // namespace
