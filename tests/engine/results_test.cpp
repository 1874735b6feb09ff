// The score report: its layout, the score file written on every activation, the printout,
// help and the ways out.
#include "gradingfixture.h"

#include "controlform.h"
#include "driving.h"
#include "misseditemswnd.h"
#include "ovcmeter.h"
#include "results.h"
#include "testprinter.h"
#include "writefaults.h"
#include "writelock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTextEdit>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Returns the whole file, or the marker "<missing>" when it cannot be opened. A comparison with
// expected bytes then fails with a readable value instead of an empty array, which could match an
// empty expectation.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Opening write-only truncates any earlier contents, so the file holds exactly `bytes`. QFile
// closes the file when it leaves scope, so the bytes are on disk before the program under test
// reads them.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Each test gets a fresh TGrading. The constructor sets the table name, title, score writing and
// passing score before any grading. After the body, TearDown fails the test if a message box was
// shown that the test did not expect.
class ResultsTest : public ::testing::Test {
protected:
    ResultsTest() {
        // The score file's name comes from this table name: "ev123.dbf" gives "123.INI", as
        // NamesTheFileAfterTheTableWhereverItLies traces.
        G.Program.Settings.TestDbfName = QStringLiteral("ev123.dbf");
        G.Program.Settings.TestName = QStringLiteral("Routing and Switching");
        // Of the values these tests try, 1 is the only one that writes a score file; 0, -1, 2 and
        // 11 write nothing.
        G.Program.Settings.WriteScores = 1;
        G.SetPassingScore(700, 70);
    }
    void TearDown() override { Dialogs().ExpectNoMoreBoxes(); }

    // Twelve questions: objective 1 had 4 (3 right), objective 3 had 8 (7 right); 833, Pass.
    void GradeTwelve() {
        // Three objectives are offered, but items are left for only two, so "Cabling" appears
        // neither in the analysis nor in the file. The numbers: 3 of 4 is 75, 7 of 8 is 87.5,
        // shown as 88, and 10 of 12 on a scale of 1000 is 833. Network Basics and Routing [IPv4]
        // keep their positions 1 and 3 in the list.
        G.Leave({"Network Basics", "Cabling", "Routing [IPv4]"},
                Items("Network Basics", 4, 3) + Items("Routing [IPv4]", 8, 7));
        // Grading shows the results screen, and that activation is what writes the score file.
        G.Grade();
    }
    QString WindowsFolder() const { return G.F.App().UserFolders().WindowsFolder(); }
    QStringList WindowsFiles() const {
        // Lists directories as well as files, but not . or .., so a folder left in the file's
        // place still shows. An empty list means nothing was written.
        return QDir(WindowsFolder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }
    TScriptedDialogs& Dialogs() { return G.F.Dialogs(); }
    // The reference dynamic_cast throws std::bad_cast if the application's printer is not a
    // TTestPrinter.
    TTestPrinter& Printer() { return dynamic_cast<TTestPrinter&>(G.F.App().Printer()); }
    TResults& Results() { return G.Results; }
    // The user goes to the missed-questions window and comes back.
    void ComeBack() {
        // Activating another window first, then the results screen again, reproduces a return to
        // the report, which writes the score file once more.
        G.Program.MissedItemsWnd->Show();
        Results().UserActivates();
    }

    TGrading G;
};

// The bytes GradeTwelve should leave: CRLF line ends, the overall section first, then one section
// per answered objective in grading order.
const QByteArray TwelveFile = "[Overall Test Scores]\r\n"
                              "QuillmontScore=833\r\n"
                              "QuillmontGrade=Pass\r\n"
                              "[Network Basics]\r\n"
                              "QuillmontScore=75\r\n"
                              "[Routing [IPv4]]\r\n"
                              "QuillmontScore=88\r\n";

TEST_F(ResultsTest, LaysOutTheScreen) {
    TResults& screen = Results();
    EXPECT_EQ(screen.size(), QSize(629, 431));
    EXPECT_EQ(screen.Caption(), "Examination Score Report");
    EXPECT_TRUE(screen.MinimizesApplication());
    EXPECT_FALSE(screen.Visible()) << "hidden until the grader shows it";
    struct Place {
        const char* Name;
        QRect Rect;
    };
    const Place places[] = {
        {"RequiredScoreGauge", {112, 48, 497, 24}},
        {"UserScoreGauge", {112, 88, 497, 24}},
        {"PassingScoreEdit", {203, 146, 48, 21}},
        {"UserScore", {332, 146, 49, 21}},
        {"Grade", {464, 146, 49, 21}},
        {"ObjectiveAnalysisList", {10, 200, 611, 153}},
        {"RichEdit1", {7, 189, 616, 165}},
        {"Label11", {113, 360, 402, 33}},
        {"Button1", {24, 401, 75, 25}},
        {"ShowMeWhatIMissedBtn", {104, 401, 137, 25}},
        {"Button3", {450, 401, 75, 25}},
        {"Button2", {530, 401, 75, 25}},
    };
    // Each control is found by its object name; streaming the name makes a failing rectangle say
    // which control it was.
    for (const Place& place : places)
        EXPECT_EQ(FindControl<QWidget>(&screen, place.Name)->geometry(), place.Rect) << place.Name;

    struct Caption {
        const char* Name;
        QPoint Pos;
        const char* Text;
        bool Right;
    };
    const Caption labels[] = {
        {"Label2", {19, 54}, "Required Score", true},
        {"Label3", {44, 94}, "Your Score", true},
        {"Label7", {112, 120}, "0", false},
        {"Label9", {336, 120}, "500", false},
        {"Label8", {584, 120}, "1000", false},
        {"Label4", {116, 150}, "Passing Score", true},
        {"Label5", {262, 150}, "Your Score", true},
        {"Label6", {419, 150}, "Grade", true},
        {"Label10", {16, 176}, "Objective Analysis", false},
    };
    // Every caption is checked for position, text, bold face and right alignment; the `Right` flag
    // covers the captions that sit left of their control.
    for (const Caption& c : labels) {
        const auto* label = FindControl<QLabel>(&screen, c.Name);
        EXPECT_EQ(label->pos(), c.Pos) << c.Name;
        EXPECT_EQ(label->text(), c.Text) << c.Name;
        EXPECT_TRUE(label->font().bold()) << c.Name;
        EXPECT_EQ(bool(label->alignment() & Qt::AlignRight), c.Right) << c.Name;
    }
    // In the screen's own face every caption ends before the control it names.
    EXPECT_LT(screen.Label2->geometry().right(), screen.RequiredScoreGauge->x());
    EXPECT_LT(screen.Label3->geometry().right(), screen.UserScoreGauge->x());
    EXPECT_LT(screen.Label4->geometry().right(), screen.PassingScoreEdit->x());
    EXPECT_LT(screen.Label5->geometry().right(), screen.UserScore->x());
    EXPECT_LT(screen.Label6->geometry().right(), screen.Grade->x());
    EXPECT_TRUE(screen.Label11->wordWrap());
    EXPECT_TRUE(screen.Label11->font().bold());
    EXPECT_EQ(screen.Label11->text(),
              "Performance on this self-administered assessment does not guarantee or directly "
              "correlate to success on an actual certification exam.");
    // With word wrap on, heightForWidth(402) is the height the text needs at the label's width. At
    // most 33 means it fits the label's own height.
    EXPECT_LE(screen.Label11->heightForWidth(402), 33) << "the disclaimer fits its two lines";

    for (QLineEdit* edit : {screen.PassingScoreEdit, screen.UserScore, screen.Grade})
        EXPECT_TRUE(edit->isReadOnly()) << edit->objectName().toStdString();
    // Only the passing score takes Tab focus; the other read-only fields and the list are left out
    // of the tab order.
    EXPECT_EQ(screen.PassingScoreEdit->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    EXPECT_EQ(screen.UserScore->focusPolicy() & Qt::TabFocus, 0);
    EXPECT_EQ(screen.Grade->focusPolicy() & Qt::TabFocus, 0);
    EXPECT_EQ(screen.ObjectiveAnalysisList->focusPolicy() & Qt::TabFocus, 0);
    EXPECT_EQ(screen.UserScore->text(), "0");
    EXPECT_EQ(screen.Grade->text(), "");
    EXPECT_EQ(screen.ObjectiveAnalysisList->count(), 0);
    EXPECT_EQ(screen.ObjectiveAnalysisList->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(screen.ObjectiveAnalysisList->palette().color(QPalette::Base), QColor(192, 192, 192));
    const QFont listFont = screen.ObjectiveAnalysisList->font();
    EXPECT_TRUE(listFont.bold());
    // The fixedPitch flag can be unset on a font whose family is monospaced, so QFontInfo checks
    // the font actually resolved.
    EXPECT_TRUE(listFont.fixedPitch() || QFontInfo(listFont).fixedPitch());
    EXPECT_EQ(listFont.pixelSize(), 11);
    // isVisibleTo is relative to the screen, so this holds even though the screen itself is
    // hidden. RichEdit1 later holds the printed text.
    EXPECT_FALSE(screen.RichEdit1->isVisibleTo(&screen));
    EXPECT_TRUE(screen.RichEdit1->toPlainText().isEmpty());
    EXPECT_EQ(screen.RichEdit1->font().pixelSize(), 13);

    EXPECT_EQ(screen.RequiredScoreGauge->BarColor(), QColor(0, 0, 128));
    EXPECT_EQ(screen.RequiredScoreGauge->ShadowColor(), QColor(0, 0, 64));
    EXPECT_EQ(screen.UserScoreGauge->BarColor(), QColor(64, 128, 128));
    EXPECT_EQ(screen.UserScoreGauge->ShadowColor(), QColor(64, 0, 64));

    EXPECT_EQ(screen.Button1->text(), "&Print");
    EXPECT_EQ(screen.ShowMeWhatIMissedBtn->text(), "Show Me What I Missed");
    EXPECT_EQ(screen.Button3->text(), "&Help");
    EXPECT_EQ(screen.Button2->text(), "E&xit");
    EXPECT_EQ(screen.RequiredScoreGauge->toolTip(),
              "This bar indicates the score required to pass the test.");
    EXPECT_EQ(screen.UserScoreGauge->toolTip(), "This bar indicates your score.");
    EXPECT_EQ(screen.PassingScoreEdit->toolTip(),
              "To pass, your score must meet or exceed this number.");
    EXPECT_EQ(screen.UserScore->toolTip(), "This number indicates your score on the test.");
    EXPECT_EQ(screen.Grade->toolTip(),
              "This field indicates whether you passed or failed the exam.");
    EXPECT_EQ(screen.Button1->toolTip(), "Print your scores to a report.");
    EXPECT_EQ(screen.ShowMeWhatIMissedBtn->toolTip(), "Print the list of questions you missed.");
    EXPECT_EQ(screen.Button2->toolTip(), "End this program.");
}

// The gauges show hundredths of 1000: 700 gives 70, and 833 gives 83, the fraction dropped.
TEST_F(ResultsTest, ShowsWhatTheGraderWrote) {
    GradeTwelve();
    TResults& screen = Results();
    EXPECT_TRUE(screen.Visible());
    EXPECT_EQ(screen.PassingScoreEdit->text(), "700");
    EXPECT_EQ(screen.UserScore->text(), "833");
    EXPECT_EQ(screen.Grade->text(), "Pass");
    EXPECT_EQ(screen.RequiredScoreGauge->Percent(), 70);
    EXPECT_EQ(screen.UserScoreGauge->Percent(), 83);
    EXPECT_EQ(G.Analysis().size(), 2);
}

// Show puts the passing score in again, so a value typed into the edit does not survive a hide and
// show.
TEST_F(ResultsTest, ShowingPutsThePassingScoreInAgain) {
    GradeTwelve();
    Results().PassingScoreEdit->setText(QStringLiteral("1"));
    Results().Hide();
    Results().Show();
    EXPECT_EQ(Results().PassingScoreEdit->text(), "700");
}

TEST_F(ResultsTest, WritesTheScoreFileNamedInUpperCase) {
    GradeTwelve();
    EXPECT_EQ(WindowsFiles(), QStringList({"123.INI"}));
    EXPECT_EQ(ReadFile(WindowsFolder() + "/123.INI"), TwelveFile);
}

// The file is rewritten on each activation. Values the report owns come back, and a foreign
// section stays. The second pass proves a section is updated in place, not appended again.
TEST_F(ResultsTest, WritesTheFileAgainOnEveryActivation) {
    GradeTwelve();
    const QString path = WindowsFolder() + "/123.INI";
    // Someone changed a value and added a section: the values come back, the rest stays.
    WriteFile(path, QByteArray(TwelveFile).replace("QuillmontScore=833", "QuillmontScore=1") +
                        "[Other]\r\nKept=yes\r\n");
    ComeBack();
    EXPECT_EQ(ReadFile(path), TwelveFile + "[Other]\r\nKept=yes\r\n");
    ComeBack();
    EXPECT_EQ(ReadFile(path), TwelveFile + "[Other]\r\nKept=yes\r\n")
        << "the same values again: no section is added twice";
}

// An existing lower-case "123.ini" is used, not joined by a second file. Its unknown value and the
// "Cabling" section survive, and new sections follow them.
TEST_F(ResultsTest, KeepsTheSectionsOfAnEarlierRunAndItsFileName) {
    // An earlier run, in a file named in lower case, asked "Cabling" and not "Routing [IPv4]".
    WriteFile(WindowsFolder() + "/123.ini", "[Overall Test Scores]\r\nQuillmontScore=400\r\n"
                                            "QuillmontGrade=Fail\r\nPracticeExamScore=950\r\n"
                                            "[Cabling]\r\nQuillmontScore=40\r\n");
    GradeTwelve();
    EXPECT_EQ(WindowsFiles(), QStringList({"123.ini"}));
    EXPECT_EQ(ReadFile(WindowsFolder() + "/123.ini"),
              "[Overall Test Scores]\r\nQuillmontScore=833\r\nQuillmontGrade=Pass\r\n"
              "PracticeExamScore=950\r\n[Cabling]\r\nQuillmontScore=40\r\n"
              "[Network Basics]\r\nQuillmontScore=75\r\n[Routing [IPv4]]\r\nQuillmontScore=88\r\n");
}

TEST_F(ResultsTest, WritesUnderTheEditionsValueNames) {
    // The value names come from the edition's literals. Every "Quillmont" in the expected bytes is
    // swapped, so both score names and the grade name change.
    G.Program.Literals.ScoreValueName = QStringLiteral("PracticeExamScore");
    G.Program.Literals.GradeValueName = QStringLiteral("PracticeExamGrade");
    GradeTwelve();
    EXPECT_EQ(ReadFile(WindowsFolder() + "/123.INI"),
              QByteArray(TwelveFile).replace("Quillmont", "PracticeExam"));
}

TEST_F(ResultsTest, WritesNothingUnlessWriteScoresIsOne) {
    // The first write happens at grading with 2, then on each activation with 0, -1 and 11; none
    // of these creates the file.
    G.Program.Settings.WriteScores = 2;
    GradeTwelve();
    for (int writeScores : {0, -1, 11}) {
        G.Program.Settings.WriteScores = writeScores;
        ComeBack();
    }
    EXPECT_TRUE(WindowsFiles().isEmpty());
}

TEST_F(ResultsTest, NamesTheFileAfterTheTableWhereverItLies) {
    struct Case {
        const char* Table;
        const char* File;
    };
    const Case cases[] = {
        {"ev123.dbf", "123.INI"},
        {"/srv/exams/ev70-210.dbf", "70-210.INI"}, // a test named on the command line
    };
    for (const Case& c : cases) {
        G.Program.Settings.TestDbfName = QString::fromUtf8(c.Table);
        // The "ev" prefix and the folder are dropped: "/srv/exams/ev70-210.dbf" gives "70-210".
        // The path is expected in lower case, while the file the grading creates is listed as
        // "70-210.INI".
        EXPECT_EQ(Results().ScoreFilePath(), WindowsFolder() + '/' + QString(c.File).toLower());
    }
    G.Program.Settings.TestDbfName = QStringLiteral("/srv/exams/ev70-210.dbf");
    GradeTwelve();
    EXPECT_EQ(WindowsFiles(), QStringList({"70-210.INI"}));
}

TEST_F(ResultsTest, AFailedWriteIsShownAndTriedAgainOnTheNextActivation) {
    // A folder in the file's place: the writer cannot replace it.
    ASSERT_TRUE(QDir().mkpath(WindowsFolder() + "/123.INI"));
    GradeTwelve();
    ASSERT_EQ(Dialogs().Boxes().size(), 1);
    const TShownBox box = Dialogs().Boxes()[0];
    EXPECT_EQ(box.Icon, QMessageBox::Critical);
    EXPECT_TRUE(box.Text.contains("123.INI")) << box.Text.toStdString();
    // Expecting the very box just read marks it as seen, so TearDown's check passes.
    Dialogs().ExpectBoxes({box});
    EXPECT_TRUE(Results().Visible());
    EXPECT_EQ(Results().UserScore->text(), "833");

    // With the folder gone, the next activation writes the file whole.
    ASSERT_TRUE(QDir(WindowsFolder()).rmdir("123.INI"));
    ComeBack();
    EXPECT_EQ(ReadFile(WindowsFolder() + "/123.INI"), TwelveFile);
}

TEST_F(ResultsTest, AFullDiskLeavesTheOldScoreFileAndSaysSo) {
    const QByteArray old = "[Overall Test Scores]\r\nQuillmontScore=400\r\n";
    const QString path = WindowsFolder() + "/123.INI";
    WriteFile(path, old);
    {
        // The size limit lasts only for this block, so the later ComeBack writes without it. The
        // old file stays as it was, and no other file is left beside it.
        TFileSizeLimit fullDisk(10);
        GradeTwelve();
    }
    Dialogs().ExpectBoxes({ErrorBox(
        G.Program.Literals.Title,
        QStringLiteral("Cannot write the settings file \"%1\": File too large").arg(path))});
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(WindowsFiles(), QStringList({"123.INI"}));
    ComeBack();
    EXPECT_EQ(ReadFile(path), TwelveFile);
}

// Another program holds the score folder's lock past the wait (stopped in the middle of its
// own report, say): this report writes nothing over it, says so, and writes on a later
// activation once the lock is free.
TEST_F(ResultsTest, AScoreFileLockedTooLongIsLeftAndSaidSo) {
    const QByteArray old = "[Overall Test Scores]\r\nQuillmontScore=400\r\n";
    const QString path = WindowsFolder() + "/123.INI";
    WriteFile(path, old);
    // Opens the score folder itself and takes an exclusive flock on that descriptor. flock locks
    // belong to the open file description, so the writer's own lock conflicts with it even inside
    // this process.
    const int other = open(QFile::encodeName(WindowsFolder()).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    QElapsedTimer waited;
    waited.start();
    GradeTwelve();
    // Grading blocks for at least the writer's default wait; 100 ms of slack allows for timer
    // granularity.
    EXPECT_GE(waited.elapsed(), TWriteLock::DefaultWaitMs - 100);
    Dialogs().ExpectBoxes({ErrorBox(
        G.Program.Literals.Title,
        QStringLiteral("Cannot write the settings file \"%1\": another program is writing its "
                       "scores there")
            .arg(path))});
    EXPECT_EQ(ReadFile(path), old);
    // Closing the descriptor releases the lock, so the next activation can write.
    close(other);
    ComeBack();
    EXPECT_EQ(ReadFile(path), TwelveFile);
}

class ResultsPrintTest : public ResultsTest {
protected:
    // US English fixes the printed date as "3/5/24 2:30:15 PM". The destructor restores the system
    // locale so later tests see it.
    ResultsPrintTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~ResultsPrintTest() override { QLocale::setDefault(QLocale::system()); }
};

TEST_F(ResultsPrintTest, PrintsTheReportAsPlainLines) {
    GradeTwelve();
    Click(&Results(), QStringLiteral("Button1"));
    ASSERT_EQ(Printer().Printouts.size(), 1);
    const TPrintout& printout = Printer().Printouts[0];
    EXPECT_EQ(printout.Job.Title, "Examination Score Report");
    // Each objective line is its number, name, 55 dots and percent. The date is the fixture
    // clock's time in the set locale.
    const QStringList expected = {
        "",
        "Examination Score Report for Routing and Switching",
        "3/5/24 2:30:15 PM",
        "Your Score: 833",
        "Passing Score: 700",
        "Grade: Pass",
        "",
        "Objective Analysis:",
        " 1. Network Basics" + QString(55, u'.') + "75% Correct",
        " 3. Routing [IPv4]" + QString(55, u'.') + "88% Correct",
    };
    EXPECT_EQ(printout.Job.Lines, expected);
    EXPECT_EQ(Results().RichEdit1->toPlainText(), expected.join('\n'));
    // On the page: one page, every line whole on a line of its own, in the mono face.
    EXPECT_EQ(printout.PrintedLines(), expected);
    // One placed line per expected line means the printer wrapped none of them.
    EXPECT_EQ(printout.Placed.size(), expected.size()) << "no line was wrapped";
    EXPECT_EQ(printout.Pages(), 1);
    EXPECT_EQ(printout.Job.Font.pixelSize(), 13);
    EXPECT_TRUE(QFontInfo(printout.Job.Font).fixedPitch());
    // A PDF file begins with "%PDF", so the printout really went to a file.
    EXPECT_TRUE(ReadFile(printout.PdfPath).startsWith("%PDF"));
}

TEST_F(ResultsPrintTest, EachPrintIsAJobOfItsOwnWithItsOwnTime) {
    GradeTwelve();
    Click(&Results(), QStringLiteral("Button1"));
    // Moving the clock between prints shows each job takes its time when printed.
    G.F.Clock().Time = QDateTime(QDate(2024, 12, 31), QTime(9, 5, 7), Qt::UTC);
    Click(&Results(), QStringLiteral("Button1"));
    ASSERT_EQ(Printer().Printouts.size(), 2);
    EXPECT_EQ(Printer().Printouts[0].Job.Lines[2], "3/5/24 2:30:15 PM");
    EXPECT_EQ(Printer().Printouts[1].Job.Lines[2], "12/31/24 9:05:07 AM");
    // Ten lines again, not twenty, shows the rich edit is emptied before it is filled for a new
    // job.
    EXPECT_EQ(Printer().Printouts[1].Job.Lines.size(), 10) << "the rich edit was emptied first";
}

TEST_F(ResultsTest, NoPrinterIsShownAndTheScreenStays) {
    GradeTwelve();
    Printer().NoPrinter = true;
    Click(&Results(), QStringLiteral("Button1"));
    Dialogs().ExpectBoxes(
        {ErrorBox("Quillmont", "There is no default printer currently selected")});
    EXPECT_TRUE(Results().Visible());
}

TEST_F(ResultsTest, HelpOpensTheScreensTopic) {
    Click(&Results(), QStringLiteral("Button3"));
    const QString folder = G.F.ProgramFolder();
    ASSERT_EQ(G.F.Launcher().Started.size(), 1);
    // Help starts the viewer on the program's help file at this screen's topic, with the program
    // folder as working directory.
    EXPECT_EQ(G.F.Launcher().Started[0],
              (TLaunchCommand{folder + "/helpviewer",
                              {folder + "/quillmont.hlp", "The_Examination_Score_Report_Screen"},
                              folder}));
}

TEST_F(ResultsTest, ExitAndCloseEndTheProgram) {
    GradeTwelve();
    Click(&Results(), QStringLiteral("Button2"));
    EXPECT_TRUE(G.F.App().Terminating());

    // A second, separate program with one objective checks closing the window. close() ends the
    // program, yet the report stays visible rather than hidden.
    TGrading other;
    other.Leave({"A"}, Items("A", 1, 1));
    other.Grade();
    other.Results.close();
    EXPECT_TRUE(other.F.App().Terminating());
    EXPECT_TRUE(other.Results.Visible()) << "ending, not hidden";
}

} // namespace
