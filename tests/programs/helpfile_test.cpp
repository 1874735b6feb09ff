/*
 * Tests the help file support. ParseHelpFile reads a title line and bracketed topics with their
 * contexts and text, and THelpFile finds topics by name or by context. ReadHelpFile and
 * ParseHelpArguments report bad files and bad command lines, and HelpWindowPlace sizes and centres
 * the viewer's window. ErrorOf turns each thrown EHelpFileError into its message, so a case
 * compares one string. The last tests read the shipped help files, checking their topics and
 * links, and that they name what the running programs show.
 */
#include "editions.h"
#include "fixtures.h"
#include "helpfile.h"
#include "notes.h"
#include "practicequestions.h"
#include "programfixture.h"
#include "qtprint.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The message of the EHelpFileError that `call` throws; empty when it throws none.
template <typename Call> QString ErrorOf(Call call) {
    // Only EHelpFileError is caught; any other exception leaves the test.
    try {
        call();
    } catch (const EHelpFileError& error) {
        return error.Message();
    }
    return {};
}

// Lines end in CRLF. Context lines count only right after a topic's name, so the context line
// among the text and the indented bracket stay text.
const char* const Guide = "; the guide of a small test\r\n"
                          "title=Sample Help\r\n"
                          "\r\n"
                          "[Start_Page]\r\n"
                          "context=10\r\n"
                          "context=11\r\n"
                          "\r\n"
                          "# Getting Started\r\n"
                          "Read [the options](#The_Options_Screen) first.\r\n"
                          "context=99 is text here, not a context\r\n"
                          "    [Indented] stays text\r\n"
                          "\r\n"
                          "[The_Options_Screen]\r\n"
                          "Choose *objectives*.\r\n";

TEST(HelpFile, ReadsTitleTopicsContextsAndTheirText) {
    // The second argument is the name that messages give for the file.
    const THelpFile file = ParseHelpFile(Guide, "sample.hlp");
    EXPECT_EQ(file.Title, "Sample Help");
    ASSERT_EQ(file.Topics.size(), 2);

    const THelpTopic& start = file.Topics[0];
    EXPECT_EQ(start.Name, "Start_Page");
    // A heading line marked with # gives the title, its marker removed.
    EXPECT_EQ(start.Title, "Getting Started");
    EXPECT_EQ(start.Contexts, (QList<int>{10, 11}));
    // The lines are joined with \n and their CRs dropped, and the blank line that ends the topic
    // is left out.
    EXPECT_EQ(start.Text, "# Getting Started\n"
                          "Read [the options](#The_Options_Screen) first.\n"
                          "context=99 is text here, not a context\n"
                          "    [Indented] stays text");

    const THelpTopic& options = file.Topics[1];
    EXPECT_EQ(options.Title, "The Options Screen"); // no heading: the name
    EXPECT_TRUE(options.Contexts.isEmpty());
    EXPECT_EQ(options.Text, "Choose *objectives*.");
}

TEST(HelpFile, FindsTopicsWithoutRegardToCaseAndByContext) {
    const THelpFile file = ParseHelpFile(Guide, "sample.hlp");
    // Found without regard to case and returned under its stored name.
    EXPECT_EQ(file.Topic("the_options_screen").Name, "The_Options_Screen");
    EXPECT_EQ(file.Context(11).Name, "Start_Page");
}

TEST(HelpFile, AMissingTopicOrContextIsNamedInTheMessage) {
    const THelpFile file = ParseHelpFile(Guide, "/opt/sample.hlp");
    EXPECT_EQ(ErrorOf([&] { file.Topic("The_Results_Screen"); }),
              "The help file \"/opt/sample.hlp\" has no topic \"The_Results_Screen\".");
    EXPECT_EQ(ErrorOf([&] { file.Context(99); }),
              "The help file \"/opt/sample.hlp\" has no topic for the help context 99.");
}

TEST(HelpFile, MistakesNameTheirLine) {
    struct TCase {
        const char* Text;
        QString Message;
    };
    const QString at = "The help file \"bad.hlp\" has a mistake on line %1: %2.";
    // Topic names are compared without case, so [a] repeats [A]. A number too big for an int is
    // refused like any other non-number, and a context used by two topics is caught at its second
    // use.
    const QList<TCase> cases = {
        {"title=x\nSome words\n[A]\n", at.arg(2).arg("text before the first topic")},
        {"[A]\ntext\n[a]\n", at.arg(3).arg("the topic \"a\" is there twice")},
        {"[Two Words]\n", at.arg(1).arg("\"Two Words\" is not a topic name")},
        {"[]\n", at.arg(1).arg("\"\" is not a topic name")},
        {"[A]\ncontext=12a\n", at.arg(2).arg("\"12a\" is not a help context number")},
        {"[A]\ncontext=\n", at.arg(2).arg("\"\" is not a help context number")},
        {"[A]\ncontext=99999999999\n",
         at.arg(2).arg("\"99999999999\" is not a help context number")},
        {"[A]\ncontext=5\n[B]\ncontext=5\n", at.arg(4).arg("the help context 5 is there twice")},
        {"; only a comment\ntitle=Empty\n", "The help file \"bad.hlp\" holds no topics."},
        {"", "The help file \"bad.hlp\" holds no topics."},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ErrorOf([&] { ParseHelpFile(c.Text, "bad.hlp"); }), c.Message) << c.Text;
}

TEST(HelpFile, ReadsTheFileWithoutRegardToCase) {
    TTempFolder folder;
    // Written as Quillmont.HLP and read as quillmont.hlp; the text starts with a UTF-8 byte order
    // mark and holds a character beyond ASCII.
    folder.Write("Quillmont.HLP", "\xEF\xBB\xBF[Menu]\nCaf\xC3\xA9 au lait\n");
    const THelpFile file = ReadHelpFile(folder.File("quillmont.hlp"));
    ASSERT_EQ(file.Topics.size(), 1);
    EXPECT_EQ(file.Topics[0].Name, "Menu"); // the byte order mark is not part of the text
    EXPECT_EQ(file.Topics[0].Text, QString::fromUtf8("Caf\xC3\xA9 au lait"));
}

TEST(HelpFile, AMissingOrUnreadableFileIsReported) {
    TTempFolder folder;
    const QString missing = folder.File("practice.hlp");
    EXPECT_EQ(ErrorOf([&] { ReadHelpFile(missing); }),
              "Cannot find the help file \"" + missing + "\".");
    // Ten bytes, with bytes that are not valid UTF-8 and a NUL; giving the size keeps the NUL and
    // what follows it.
    const QString binary = folder.Write("binary.hlp", QByteArray("[A]\n\xFF\xFE\x00text", 10));
    EXPECT_EQ(ErrorOf([&] { ReadHelpFile(binary); }),
              "The help file \"" + binary + "\" is not a UTF-8 text file.");
    // What is there but is no ordinary file is named, and a pipe is not waited on.
    const QString pipe = folder.Fifo("pipe.hlp");
    const QString zero = folder.Link("zero.hlp", "/dev/zero");
    TWatchdog watchdog("reading help files that are no ordinary files");
    // The folder itself is passed as a help file.
    EXPECT_EQ(ErrorOf([&] { ReadHelpFile(folder.Path()); }),
              "Cannot read the help file \"" + folder.Path() + "\". Is a folder");
    EXPECT_EQ(ErrorOf([&] { ReadHelpFile(pipe); }),
              "Cannot read the help file \"" + pipe + "\". Is a named pipe (FIFO)");
    EXPECT_EQ(ErrorOf([&] { ReadHelpFile(zero); }),
              "Cannot read the help file \"" + zero + "\". Is a device");
    // One byte over MaxHelpFileSize; the message gives the limit as 4 MB.
    const QString huge = folder.Write("huge.hlp", QByteArray(MaxHelpFileSize + 1, '\n'));
    EXPECT_EQ(ErrorOf([&] { ReadHelpFile(huge); }),
              "Cannot read the help file \"" + huge + "\". The file is larger than 4 MB.");
}

TEST(HelpArguments, FileThenTopicOrContext) {
    struct TCase {
        QStringList Arguments;
        QString File, Topic;
        std::optional<int> Context;
        QString Error;
    };
    const QString usage = "Usage: helpviewer <help file> [<topic> | -context <number>]";
    // An option other than -context in second place, or anything after the number, gives the usage
    // text; an empty first argument counts as no file.
    const QList<TCase> cases = {
        {{"/opt/q.hlp"}, "/opt/q.hlp", "", std::nullopt, ""},
        {{"/opt/q.hlp", "The_Options_Screen"},
         "/opt/q.hlp",
         "The_Options_Screen",
         std::nullopt,
         ""},
        {{"/opt/q.hlp", "-context", "42"}, "/opt/q.hlp", "", 42, ""},
        // Places decide: a file or topic that looks like an option is still a name.
        {{"-context", "-style"}, "-context", "-style", std::nullopt, ""},
        {{"/opt/q.hlp", "-context", "4x"},
         "",
         "",
         std::nullopt,
         "\"4x\" is not a help context number."},
        {{"/opt/q.hlp", "-i", "Topic"}, "", "", std::nullopt, usage},
        {{"/opt/q.hlp", "-context", "1", "more"}, "", "", std::nullopt, usage},
        {{}, "", "", std::nullopt, "No help file was named."},
        {{""}, "", "", std::nullopt, "No help file was named."},
    };
    for (const TCase& c : cases) {
        THelpRequest request;
        // request is set only when parsing succeeds, so its fields are checked only in the cases
        // that expect no error.
        const QString error = ErrorOf([&] { request = ParseHelpArguments(c.Arguments); });
        EXPECT_EQ(error, c.Error) << c.Arguments.join(' ').toStdString();
        if (c.Error.isEmpty()) {
            EXPECT_EQ(request.File, c.File);
            EXPECT_EQ(request.Topic, c.Topic);
            EXPECT_EQ(request.Context, c.Context);
        }
    }
}

TEST(HelpWindowPlace, TheDesignSizeBoundedByTheFreeAreaAndCentredInIt) {
    struct TCase {
        const char* Name;
        QMargins Frame;
        QRect Available, Expected;
    };
    const QSize design(840, 560);
    // The window is placed by its frame. In 1920x1080 with a frame of 1, 20, 1 and 1, the outside
    // is 842x581 and is centred at (539, 249), so the inside starts at (540, 269). A smaller area
    // shrinks the size to the area less the frame: 682-2 by 488-21 gives 680x467.
    const QList<TCase> cases = {
        {"room to spare", {1, 20, 1, 1}, {0, 0, 1920, 1080}, {540, 269, 840, 560}},
        // 1024 x 768 at a scale of 1.5, with a panel along the top.
        {"smaller both ways", {1, 20, 1, 1}, {0, 24, 682, 488}, {1, 44, 680, 467}},
        {"a second screen, narrower", {}, {1920, 0, 800, 600}, {1920, 20, 800, 560}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QRect place = HelpWindowPlace(design, c.Frame, c.Available);
        EXPECT_EQ(place, c.Expected);
        // With its frame added back, the window must lie wholly inside the free area.
        EXPECT_TRUE(c.Available.contains(place.marginsAdded(c.Frame)));
    }
}

// The viewer's design is wider than the test screen: it opens narrower, frame and all inside.
TEST(HelpWindowPlace, TheViewersWindowOpensInsideTheScreensFreeArea) {
    QMainWindow window;
    const QSize design(840, 560);
    PlaceHelpWindow(window, design);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect area = window.screen()->availableGeometry();
    // The test holds only where the screen is narrower than the design plus a frame, so that the
    // width is really squeezed.
    ASSERT_LT(area.width(), design.width() + 4);
    EXPECT_TRUE(area.contains(window.frameGeometry()))
        << ::testing::PrintToString(window.frameGeometry()) << " outside "
        << ::testing::PrintToString(area);
    // Only the width shrinks; the height of 560 fits the test screen.
    EXPECT_EQ(window.height(), design.height()); // the height fits
}

// The help files the build copies into the program folder.
QString ShippedHelpFile(const QString& name) {
    // Two folders up from this source file's folder, then into help.
    return QDir(QFileInfo(QStringLiteral(__FILE__)).absolutePath()).filePath("../../help/" + name);
}

TEST(ShippedHelpFiles, HoldEveryTopicTheirEditionOpensAndEveryTopicTheyLinkTo) {
    // Each shipped file with the topics that its edition opens by name.
    const QList<QPair<QString, QStringList>> editions = {
        {"quillmont.hlp",
         {"Quillmont_Online_Reference_Guide", "The_Options_Screen", "The_Questions_Screen",
          "The_Item_Review_Screen", "The_Examination_Score_Report_Screen"}},
        {"practice.hlp",
         {"Online_Guide", "The_Options_Screen", "The_Questions_Screen", "The_Item_Review_Screen",
          "The_Results_Screen"}},
        {"brisquets.hlp", {"The_Welcome_Screen", "The_Options_Screen", "The_Questions_Screen"}},
    };
    // Captures the target of a link written [text](#Topic): everything between (# and the closing
    // parenthesis.
    static const QRegularExpression Link(QStringLiteral("\\]\\(#([^)]*)\\)"));
    for (const auto& edition : editions) {
        // Named apart: lambdas of clang 14 cannot capture a structured binding.
        const QString& name = edition.first;
        const QStringList& topics = edition.second;
        SCOPED_TRACE(name.toStdString());
        THelpFile file;
        // An unreadable file ends the whole test here, since ASSERT returns from the test body.
        ASSERT_EQ(ErrorOf([&] { file = ReadHelpFile(ShippedHelpFile(name)); }), "");
        EXPECT_FALSE(file.Title.isEmpty());
        for (const QString& topic : topics)
            EXPECT_EQ(ErrorOf([&] { file.Topic(topic); }), "") << topic.toStdString();
        // Every link in every topic must name a topic of the same file; a failure names the topic
        // that holds the link.
        for (const THelpTopic& topic : file.Topics)
            for (const QRegularExpressionMatch& link : Link.globalMatch(topic.Text))
                EXPECT_EQ(ErrorOf([&] { file.Topic(link.captured(1)); }), "")
                    << topic.Name.toStdString();
    }
}

// The help tells what the programs show: the notes name proposed for a test's table, and the
// Practice time label's caption until its first minute is over.
TEST(ShippedHelpFiles, NameTheNotesFileAndTheTimeLabelAsTheProgramsShowThem) {
    const auto topicText = [](const QString& file, const QString& topic) {
        // Lines break anywhere in a paragraph.
        QString text = ReadHelpFile(ShippedHelpFile(file)).Topic(topic).Text;
        // Spaces take the place of line breaks, so a phrase split over two lines still matches.
        return text.replace(u'\n', u' ');
    };
    // Read before a program changes the current folder: the sources' path may be relative.
    const QString notesTopic = topicText("quillmont.hlp", "Notes");
    const QString questionsTopic = topicText("practice.hlp", "The_Questions_Screen");
    {
        TProgramFixture f;
        // One test file, ev101.ini, in the program folder; the notes name is proposed only after
        // the splash has fired.
        f.WriteTest(f.ProgramFolder(), QStringLiteral("ev101.ini"), OneObjectiveSettings("First"));
        TProgram& program = f.Start();
        f.FireSplash();
        const QString proposed = program.Notes->DefaultNotesName();
        EXPECT_EQ(proposed, "QMnotes101.d.txt");
        EXPECT_TRUE(notesTopic.contains(proposed));
    }
    {
        TProgramFixture f;
        TProgram& program = f.Start({}, {}, EditionFactory(QStringLiteral("Practice")));
        // The cast reaches Label1 of the Practice questions screen; the help must quote its
        // caption in double quotes.
        const QString caption = static_cast<TPracticeQuestions*>(program.Questions)->Label1->text();
        EXPECT_TRUE(questionsTopic.contains(u'"' + caption + u'"')) << caption.toStdString();
    }
}

} // namespace
