// The missed-questions report: which items it lists, the lines of each, its window,
// printing and the ways out.
#include "driving.h"
#include "questionsfixture.h"

#include "controlform.h"
#include "itemreview.h"
#include "misseditemswnd.h"
#include "questions.h"
#include "results.h"
#include "testprinter.h"
#include "tzdbf.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Builds a record from its question, five answer texts and Checks string, where T marks each right
// answer.
TQuestionRecord Record(const QString& question, const QStringList& answers, const QString& checks,
                       const QString& feedback = {}) {
    TQuestionRecord r;
    r.Question = question;
    r.Answers = answers;
    r.Checks = checks;
    r.Feedback = feedback;
    return r;
}

// Record 1: a question of two lines with every reference filled in but the second topic.
TQuestionRecord HttpPort() {
    // The \r\n splits the question and the feedback into two report lines each, as
    // HttpPortQuestion and HttpPortFeedback show. The empty fifth answer gets no line.
    TQuestionRecord r =
        Record("Which port does HTTP use?\r\nPick one.", {"21", "80", "443", "25", ""}, "FTFFF",
               "HTTP listens on port 80.\r\nHTTPS uses 443.");
    r.Chapter = QStringLiteral("Chapter 3: Ports");
    r.Topic1 = QStringLiteral("HTTP");
    r.Topic3 = QStringLiteral("Well-known ports");
    return r;
}

// Holds the report lines for HttpPort's question: its two text lines, then each answer that has
// text, lettered.
const QStringList HttpPortQuestion = {
    "Which port does HTTP use?", "Pick one.", "A. 21", "B. 80", "C. 443", "D. 25"};
const QStringList HttpPortFeedback = {"HTTP listens on port 80.", "HTTPS uses 443."};

class MissedItemsTest : public ::testing::Test {
protected:
    // Fails a test on any message box it did not expect, once the program has started.
    void TearDown() override {
        if (Q.F.Started())
            Q.F.Dialogs().ExpectNoMoreBoxes();
    }

    // A test of `records` whose items are the records in `order`, each answered as
    // `answers` says, up to `left` items left (all when negative); then graded.
    void TakeTest(const QList<TQuestionRecord>& records, const QList<int>& order,
                  const QStringList& answers, int left = -1) {
        Q.Open(records);
        Q.Start(order);
        // The key in test order, as the test build takes it from the records.
        QStringList key{QStringLiteral("0")};
        // Each key is the letters of the T's in the record's Checks: "TFTFF" gives "AC", and
        // "FFFFF" gives an empty key, which an empty answer matches.
        for (int record : order) {
            QString letters;
            for (int b = 0; b < 5; ++b)
                if (records[record - 1].Checks[b] == u'T')
                    letters += QChar(u'A' + b);
            key << letters;
        }
        Control().correctAnswers = key;
        // A negative `left` means every item is left through Next.
        const int leaving = left < 0 ? int(order.size()) : left;
        for (int i = 0; i < leaving; ++i) {
            Q.Answer(answers.value(i));
            Q.Next();
        }
        // The next item gets its boxes checked but is never left, so its answer is never recorded,
        // as when time runs out on it.
        if (leaving < order.size())
            Q.Answer(answers.value(leaving)); // on screen, never left
        // Set before grading, so grading itself decides whether the score file is written.
        Program().Settings.WriteScores = WriteScores;
        // GradeTest is called directly under the application's guard, without going through the
        // review screen.
        Program().App.Guard([this] { Control().GradeTest(); });
        ASSERT_TRUE(Results().Visible());
    }
    void ShowReport() { Click(&Results(), QStringLiteral("ShowMeWhatIMissedBtn")); }
    QStringList Report() const { return Window().Lines(); }

    TProgram& Program() const { return Q.Program(); }
    TControlForm& Control() const { return Q.Control(); }
    TResults& Results() const { return *Program().Results; }
    TMissedItemsWnd& Window() const { return *Program().MissedItemsWnd; }
    TTestPrinter& Printer() const { return dynamic_cast<TTestPrinter&>(Q.F.App().Printer()); }

    int WriteScores = 0;
    TQuestionScreenFixture Q;
};

TEST_F(MissedItemsTest, ListsEveryQuestionNotExactlyRightInTestOrder) {
    // Items 1..6 are records 3, 1, 2, 4, 5 and 6. Items 1 and 5 are exactly right (A for A, and
    // nothing for an empty key); the other four are missed.
    TakeTest({HttpPort(),
              Record("Which two are routing protocols?", {"OSPF", "DNS", "BGP", "", ""}, "TFTFF",
                     "OSPF and BGP route."),
              Record("Answered right?", {"Yes", "No", "", "", ""}, "TFFFF"),
              Record("Left blank?", {"First", "Second", "Third", "Fourth", ""}, "FTFFF"),
              Record("Nothing is right?", {"One", "Two", "", "", ""}, "FFFFF"),
              Record("Which one?", {"", "Second", "", "", "Fifth"}, "FFFFT", "Only E.")},
             {3, 1, 2, 4, 5, 6}, {"A", "C", "A", "", "", "B"});
    // These are set after grading; the report reads them only when it is shown.
    Program().Settings.ShowLinks = 1;
    Program().Settings.ShowChapter = 1;
    ShowReport();

    // Each missed item gives its question lines, its answers, the stored answer padded to five
    // places, the key, an empty line, the feedback lines, any references switched on, and then two
    // empty lines.
    const QStringList expected =
        QStringList{"Missed Questions Report", ""} + HttpPortQuestion +
        QStringList{"You answered: C    ", "The correct answer is: B", ""} + HttpPortFeedback +
        QStringList{"Chapter 3: Ports", "Associated Topics:", "HTTP", "Well-known ports", "", ""} +
        // A partly right answer is missed; no topics and no chapter give no lines.
        QStringList{"Which two are routing protocols?",
                    "A. OSPF",
                    "B. DNS",
                    "C. BGP",
                    "You answered: A    ",
                    "The correct answer is: AC",
                    "",
                    "OSPF and BGP route.",
                    "",
                    ""} +
        // Unanswered: five blanks; no feedback still gives its empty line.
        QStringList{"Left blank?",
                    "A. First",
                    "B. Second",
                    "C. Third",
                    "D. Fourth",
                    "You answered:      ",
                    "The correct answer is: B",
                    "",
                    "",
                    "",
                    ""} +
        // "A. " even when empty; only the other answers that have text.
        QStringList{"Which one?",
                    "A. ",
                    "B. Second",
                    "E. Fifth",
                    "You answered: B    ",
                    "The correct answer is: E",
                    "",
                    "Only E.",
                    "",
                    ""};
    EXPECT_EQ(Report(), expected);
    EXPECT_TRUE(Window().Visible());
    EXPECT_TRUE(Results().Visible()) << "the report opens beside the score report";
    EXPECT_FALSE(Program().Questions->Visible());
    // The report looks up each missed item's record, which leaves the question screen's table on
    // record 6, the last one missed.
    EXPECT_EQ(Program().Questions->TzDbf1->RecNo(), 6) << "left on the last missed question";
    // Two right answers of six give 333, with the remainder dropped.
    EXPECT_EQ(Results().UserScore->text(), "333");
}

TEST_F(MissedItemsTest, ReferencesFollowShowChapterAndShowLinksAndEachPressBuildsAfresh) {
    TakeTest({HttpPort()}, {1}, {"C"});
    const QStringList head = QStringList{"Missed Questions Report", ""} + HttpPortQuestion +
                             QStringList{"You answered: C    ", "The correct answer is: B", ""} +
                             HttpPortFeedback;
    const QStringList chapter = {"Chapter 3: Ports"};
    const QStringList topics = {"Associated Topics:", "HTTP", "Well-known ports"};
    struct TCase {
        int ShowChapter, ShowLinks;
        QStringList References;
    };
    const QList<TCase> cases = {
        {0, 0, {}},
        {1, 0, chapter},
        {0, 1, topics},
        {1, 1, chapter + topics},
        {2, 2, {}}, // only 1 switches them on
        {1, 1, chapter + topics},
    };
    // Each press rebuilds the report from the settings of that moment; the repeated last case
    // shows that lines do not pile up from earlier presses.
    for (const TCase& c : cases) {
        Program().Settings.ShowChapter = c.ShowChapter;
        Program().Settings.ShowLinks = c.ShowLinks;
        ShowReport();
        // The references fall between the feedback and the two closing empty lines.
        const QStringList expected = head + c.References + QStringList{"", ""};
        EXPECT_EQ(Report(), expected)
            << "ShowChapter " << c.ShowChapter << ", ShowLinks " << c.ShowLinks;
    }
    EXPECT_TRUE(Window().Visible());
}

TEST_F(MissedItemsTest, AllRightLeavesOnlyTheHeading) {
    // Item 2 needs both B and C, and item 3 has an empty key met by an empty answer, so all three
    // are right.
    TakeTest({Record("One?", {"Yes", "No", "", "", ""}, "TFFFF"),
              Record("Two?", {"Yes", "No", "Maybe", "", ""}, "FTTFF"),
              Record("None?", {"Yes", "No", "", "", ""}, "FFFFF")},
             {1, 2, 3}, {"A", "BC", ""});
    ShowReport();
    EXPECT_EQ(Report(), QStringList({"Missed Questions Report", ""}));
    // The memo holds the heading followed by a single newline for the empty line.
    EXPECT_EQ(Window().Memo1->toPlainText(), "Missed Questions Report\n");
    EXPECT_EQ(Program().Questions->TzDbf1->RecNo(), 3) << "no question was looked up";
}

TEST_F(MissedItemsTest, TimeRunningOutListsTheItemsNeverLeftWithNoAnswer) {
    // Items 1 and 2 were left, item 3 is on screen with boxes checked but never recorded,
    // item 4 was never reached. The score counts 3 and 4 as wrong, so the report lists
    // them, even 4, whose key is empty.
    TakeTest({Record("First?", {"Yes", "No", "", "", ""}, "TFFFF"),
              Record("Second?", {"Yes", "No", "", "", ""}, "TFFFF"),
              Record("Third?", {"Yes", "No", "", "", ""}, "FTFFF"),
              Record("Fourth?", {"Yes", "No", "", "", ""}, "FFFFF")},
             {1, 2, 3, 4}, {"A", "B", "B"}, 2);
    // The list holds slot 0 plus the two items left; item 3's on-screen answer was never stored.
    ASSERT_EQ(Control().userAnswers.size(), 3);
    // The key covers all four items, plus slot 0.
    ASSERT_EQ(Control().correctAnswers.size(), 5);
    // Only item 1 is right, one of four, which gives 250.
    EXPECT_EQ(Results().UserScore->text(), "250");
    ShowReport();
    // Items with no stored answer print "You answered: " bare, without the five-place padding a
    // stored answer has.
    const QStringList expected = {
        "Missed Questions Report",
        "",
        "Second?",
        "A. Yes",
        "B. No",
        "You answered: B    ",
        "The correct answer is: A",
        "",
        "",
        "",
        "",
        "Third?",
        "A. Yes",
        "B. No",
        "You answered: ",
        "The correct answer is: B",
        "",
        "",
        "",
        "",
        "Fourth?",
        "A. Yes",
        "B. No",
        "You answered: ",
        "The correct answer is: ",
        "",
        "",
        "",
        "",
    };
    EXPECT_EQ(Report(), expected);
    // The last record looked up is item 4's.
    EXPECT_EQ(Program().Questions->TzDbf1->RecNo(), 4);
}

TEST_F(MissedItemsTest, PrintsTheReportAsItNowReads) {
    TakeTest({HttpPort(), Record("Two?", {"Yes", "No", "", "", ""}, "TFFFF")}, {1, 2}, {"C", "B"});
    ShowReport();
    // The user adds a line of their own before printing.
    Window().Memo1->moveCursor(QTextCursor::Start);
    Window().Memo1->insertPlainText(QStringLiteral("Reviewed on Tuesday\n"));
    Click(&Window(), QStringLiteral("Button1"));

    ASSERT_EQ(Printer().Printouts.size(), 1);
    const TPrintout& printout = Printer().Printouts[0];
    EXPECT_EQ(printout.Job.Title, "Missed Items Report");
    const QStringList lines = Report();
    ASSERT_EQ(lines.value(0), "Reviewed on Tuesday");
    EXPECT_EQ(lines.value(1), "Missed Questions Report");
    EXPECT_EQ(printout.Job.Lines, lines);
    EXPECT_EQ(printout.PrintedLines(), lines);
    EXPECT_EQ(printout.Job.Font, Window().Memo1->font());
    // Each printout is also written as a PDF file, checked here by its first four bytes.
    QFile pdf(printout.PdfPath);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(4) == "%PDF");

    Click(&Window(), QStringLiteral("Button1"));
    EXPECT_EQ(Printer().Printouts.size(), 2) << "one job per press";
}

TEST_F(MissedItemsTest, NoPrinterIsShownAndTheReportStays) {
    TakeTest({HttpPort()}, {1}, {"C"});
    ShowReport();
    const QStringList before = Report();
    // With no default printer, an error box is shown and neither the window nor its text changes.
    Printer().NoPrinter = true;
    Click(&Window(), QStringLiteral("Button1"));
    Q.F.Dialogs().ExpectBoxes(
        {ErrorBox("Quillmont", "There is no default printer currently selected")});
    EXPECT_TRUE(Window().Visible());
    EXPECT_EQ(Report(), before);
}

// Opening the records alone builds the report window without showing it.
TEST_F(MissedItemsTest, LaysOutASizeableWindow) {
    Q.Open({HttpPort()});
    TMissedItemsWnd& window = Window();
    EXPECT_FALSE(window.Visible()) << "hidden until the report is built";
    EXPECT_EQ(window.Caption(), "Missed Items");
    EXPECT_EQ(window.size(), QSize(629, 431));
    // Unlike the item review, this window is sizeable and keeps its close, minimize and maximize
    // boxes.
    EXPECT_EQ(window.Border(), TForm::TBorder::Sizeable);
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::FramelessWindowHint));

    struct TPlace {
        const char* Name;
        QRect Rect;
        const char* Caption;
    };
    const TPlace places[] = {
        {"Memo1", {0, 0, 628, 393}, nullptr},
        {"Button1", {5, 400, 90, 25}, "&Print"},
        {"CloseWndBtn", {104, 400, 90, 25}, "Close Window"},
        {"Button2", {534, 400, 90, 25}, "E&xit"},
    };
    // Checks every control against its design rectangle and caption; it runs again after each
    // resize.
    auto placesHold = [&] {
        for (const TPlace& place : places) {
            EXPECT_EQ(FindControl<QWidget>(&window, place.Name)->geometry(), place.Rect)
                << place.Name;
            if (place.Caption) {
                EXPECT_EQ(FindControl<QPushButton>(&window, place.Name)->text(), place.Caption);
            }
        }
    };
    placesHold();
    // The user may edit the text, which is what then goes to print. Lines never wrap, and the
    // vertical bar always shows.
    EXPECT_FALSE(window.Memo1->isReadOnly());
    EXPECT_EQ(window.Memo1->lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_EQ(window.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(window.Memo1->font(), window.font());

    window.Show();
    window.resize(900, 600);
    // Controls keep their design geometry whatever the window's size, as placesHold asserts after
    // each resize.
    EXPECT_EQ(window.size(), QSize(900, 600)) << "the user can size the window";
    placesHold();
    window.resize(400, 300);
    EXPECT_EQ(window.size(), QSize(400, 300));
    placesHold();
}

TEST_F(MissedItemsTest, CloseWindowHidesItAndTheScoreReportStays) {
    TakeTest({HttpPort()}, {1}, {"C"});
    ShowReport();
    // Close Window only hides the report; the score report stays and the program keeps running.
    Click(&Window(), QStringLiteral("CloseWndBtn"));
    EXPECT_FALSE(Window().Visible());
    EXPECT_TRUE(Results().Visible());
    EXPECT_FALSE(Q.F.App().Terminating());

    ShowReport();
    EXPECT_TRUE(Window().Visible()) << "opened again as often as wanted";
    // The close box has the same effect as Close Window.
    Window().close(); // the close box
    EXPECT_FALSE(Window().Visible());
    EXPECT_TRUE(Results().Visible());
    EXPECT_FALSE(Q.F.App().Terminating());
}

TEST_F(MissedItemsTest, ExitEndsTheProgram) {
    TakeTest({HttpPort()}, {1}, {"C"});
    ShowReport();
    // Exit, unlike Close Window, ends the program.
    Click(&Window(), QStringLiteral("Button2"));
    EXPECT_TRUE(Q.F.App().Terminating());
}

TEST_F(MissedItemsTest, OpeningTheReportLeavesTheScoresAndTheScoreFileAsTheyWere) {
    WriteScores = 1;
    TakeTest({HttpPort(), Record("Two?", {"Yes", "No", "", "", ""}, "TFFFF")}, {1, 2}, {"C", "A"});
    const QString path = Results().ScoreFilePath();
    // The score file is opened under its upper-cased file name, in the same folder.
    QFile file(path.left(path.lastIndexOf(u'/') + 1) + QFileInfo(path).fileName().toUpper());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QByteArray scores = file.readAll();
    file.close();

    // The file is read once before the report and again after the score report is reactivated, and
    // the two reads are compared byte for byte.
    ShowReport();
    Results().UserActivates(); // back from the report
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), scores);
    EXPECT_EQ(Results().UserScore->text(), "500");
    EXPECT_EQ(Results().Grade->text(), "Fail");
    EXPECT_TRUE(Results().Visible());
}

} // namespace
