// Show References and the reference book.
#include "bookwriter.h"
#include "driving.h"
#include "optionsfixture.h"
#include "questionsfixture.h"

#include "dbcontrols.h"
#include "disclaimer.h"
#include "questions.h"
#include "reader.h"
#include "sendkeys.h"
#include "startup.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString CtrlFive = CtrlKeys(u'5');

// A question's reference fields; three entries each for the topics, help contexts and pages.
struct TReferences {
    QStringList Topics = {"", "", ""};
    QStringList Help = {"", "", ""};
    QStringList Pages = {"", "", ""};
    QString Chapter;
};

// What the keystroke sender was asked to type, and whether a window of that title was
// shown by then.
struct TSentKeys {
    QString Title, Keys;
    bool WindowShown = false;
    bool operator==(const TSentKeys&) const = default;
};
void PrintTo(const TSentKeys& sent, std::ostream* out) {
    *out << "{'" << sent.Title.toStdString() << "', '" << sent.Keys.toStdString() << "', "
         << (sent.WindowShown ? "window shown" : "no window") << "}";
}

// What Goto asks the sender to type to reach `page`: Ctrl+5 into the reader's window (named by
// the book's file name alone), then the page and Enter into its page dialog, each found or not.
QList<TSentKeys> GotoKeys(const QString& page, bool dialogFound = true) {
    return {{"Acrobat Reader - [ev101.pdf]", CtrlFive, true},
            {"Go To Page", page + "\r", dialogFound}};
}

TReferences OneTopic(const QString& topic, const QString& page) {
    TReferences refs;
    refs.Topics = {topic, "", ""};
    refs.Pages = {page, "", ""};
    return refs;
}

// A test of one question with the given references, started and on screen; records what
// the keystroke sender is asked to type.
class TReferenceScreen {
public:
    TQuestions& Open(const TReferences& refs, const QString& links, const QString& chapter,
                     const QString& format = QStringLiteral("Acrobat")) {
        TQuestionRecord record;
        record.Chapter = refs.Chapter;
        record.Topic1 = refs.Topics[0];
        record.Topic2 = refs.Topics[1];
        record.Topic3 = refs.Topics[2];
        record.Feedback = QStringLiteral("Because the first one is right.");
        TDbfTableSpec table = QuestionScreenTable({record});
        auto set = [&table](const char* field, const QString& value) {
            for (qsizetype i = 0; i < table.Fields.size(); ++i)
                if (table.Fields[i].Name == QLatin1String(field))
                    table.Records[0].Values[i] = value;
        };
        const char* helpFields[] = {"TOP1HELP", "TOP2HELP", "TOP3HELP"};
        const char* pageFields[] = {"TOP1ACROPG", "TOP2ACROPG", "TOP3ACROPG"};
        for (int i = 0; i < 3; ++i) {
            set(helpFields[i], refs.Help[i]);
            set(pageFields[i], refs.Pages[i]);
        }
        F.WriteTest(F.ProgramFolder(), "ev101.ini",
                    SettingsText(ObjectivesSection({"Routing"}), 1) +
                        "[Menu Options]\nShow Links=" + links + "\nShow Chapter=" + chapter +
                        "\n[BookFormat]\nFormat=" + format + "\n",
                    -1);
        WriteDbf(F.ProgramFolder() + "/ev101.dbf", table);
        TProgram& program = F.Start();
        F.FireSplash();
        Click(program.StartUp, "NextBtn");
        // A test of its one question: Start Test shows it.
        SetText(program.Disclaimer, "NumberOfQuestionsEdit", "1");
        Click(program.Disclaimer, "NextBtn");
        TQuestions& screen = *program.Questions;
        EXPECT_TRUE(screen.Visible());
        QObject::connect(screen.SendKeys1, &TSendKeys::Sending,
                         [this](const QString& title, const QString& keys) {
                             Sent.append({title, keys, ShownWindow(title) != nullptr});
                         });
        return screen;
    }
    // Opens the question with its references listed and presses Goto on the first topic.
    TQuestions& Goto(const TReferences& refs) {
        TQuestions& screen = Open(refs, "1", "0");
        Click(&screen, "ShowRefsBtn");
        Click(&screen, "GoToBtn");
        return screen;
    }
    ~TReferenceScreen() {
        if (F.Started())
            F.Dialogs().ExpectNoMoreBoxes();
    }

    QString Book(const QString& extension) const {
        return F.ProgramFolder() + "/ev101." + extension;
    }
    // The book ev101.pdf (or `name` in the program folder), with the heading "Page <n>" on
    // each page.
    void WriteBook(int pages, const QString& name = QStringLiteral("ev101.pdf")) const {
        QList<TBookPage> book;
        for (int page = 1; page <= pages; ++page)
            book << TBookPage{QStringLiteral("Page %1").arg(page), QString()};
        ASSERT_TRUE(::WriteBook(F.ProgramFolder() + "/" + name, "Sample book", book));
    }
    // The reader's window on ev101.pdf, when it is open.
    TReaderWindow* Reader() const { return F.App().Reader().Window(Book("pdf")); }
    // The help viewer's arguments for each help opened.
    QList<QStringList> HelpOpened() const {
        QList<QStringList> opened;
        for (const TLaunchCommand& command : F.Launcher().Started)
            opened << command.Arguments;
        return opened;
    }
    const QList<TLaunched>& Launched() const { return F.Launcher().Launched; }

    TProgramFixture F;
    QList<TSentKeys> Sent;
};

QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

void DoubleClick(QListWidget* list, int row) {
    // As the mouse sends it: a click, then the second press as a double-click.
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
}

TEST(References, ShowsTheTopicsOrTheChapterAsTheTestAsks) {
    struct TCase {
        const char* Name;
        QString Links, Chapter;
        QStringList Topics;
        QStringList Listed; // empty: no list
        bool ChapterShown;
    };
    const QList<TCase> cases = {
        {"all three topics",
         "1",
         "0",
         {"Routing", "Switching", "Security"},
         {"Routing", "Switching", "Security"},
         false},
        {"a gap closes up", "1", "0", {"Routing", "", "Security"}, {"Routing", "Security"}, false},
        // The button is enabled through the chapter.
        {"topics win over the chapter", "1", "1", {"", "Switching", ""}, {"Switching"}, false},
        {"no topics: nothing at all", "1", "1", {"", "", ""}, {}, false},
        {"chapter only", "0", "1", {"Routing", "", ""}, {}, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TReferenceScreen s;
        TReferences refs;
        refs.Topics = c.Topics;
        refs.Chapter = "Chapter 4, Static routes";
        TQuestions& screen = s.Open(refs, c.Links, c.Chapter);
        // The feedback takes the same area; Show References puts it away again.
        Click(&screen, "ShowAnswersBtn");
        ASSERT_TRUE(screen.FeedBackEdit->isVisible());
        Click(&screen, "ShowRefsBtn");
        Click(&screen, "ShowRefsBtn"); // a second press lists the topics once
        EXPECT_FALSE(screen.FeedBackEdit->isVisible());
        EXPECT_EQ(screen.ChapterRef->isVisible(), c.ChapterShown);
        if (c.ChapterShown) {
            EXPECT_EQ(screen.ChapterRef->text(), "Chapter 4, Static routes");
        }
        EXPECT_EQ(screen.ListBox2->isVisible(), !c.Listed.isEmpty());
        EXPECT_EQ(screen.GoToBtn->isVisible(), !c.Listed.isEmpty());
        EXPECT_EQ(Items(screen.ListBox2), c.Listed);
        if (!c.Listed.isEmpty()) {
            EXPECT_EQ(screen.ListBox2->currentRow(), 0);
            EXPECT_TRUE(screen.ListBox2->item(0)->isSelected());
        }
    }
}

TEST(References, GotoTurnsTheReaderToThePageOfTheChosenTopic) {
    TReferenceScreen s;
    s.WriteBook(150);
    TReferences refs;
    refs.Topics = {"Routing", "Switching", "Security"};
    refs.Pages = {"12", "140", "7"};
    TQuestions& screen = s.Goto(refs);

    // The reader's window is there as soon as the book is launched: both requests find
    // their window.
    EXPECT_EQ(s.Sent, GotoKeys("12"));
    EXPECT_EQ(KeyStrokes(s.Sent.last().Keys).size(), 3);
    TReaderWindow* reader = s.Reader();
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(reader->isVisible());
    EXPECT_EQ(reader->CurrentPage(), 12);
    EXPECT_EQ(ShownWindow("Go To Page"), nullptr);
    EXPECT_TRUE(s.Launched().isEmpty()) << "no other program opens the book";
    EXPECT_TRUE(s.HelpOpened().isEmpty());

    // The second and third topics, the third by a double-click, in the same reader.
    screen.ListBox2->setCurrentRow(1);
    Click(&screen, "GoToBtn");
    EXPECT_EQ(reader->CurrentPage(), 140);
    s.Sent.clear();
    DoubleClick(screen.ListBox2, 2);
    EXPECT_EQ(s.Sent, GotoKeys("7"));
    EXPECT_EQ(reader->CurrentPage(), 7);
    EXPECT_EQ(s.F.App().Reader().Windows(), QList<TReaderWindow*>({reader}));
}

TEST(References, GotoOnAMissingBookSaysSoAndTypesThePageNowhere) {
    TReferenceScreen s;
    TQuestions& screen = s.Goto(OneTopic("Routing", "12"));

    TReaderWindow* reader = s.Reader();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->ErrorText(), "The book " + s.Book("pdf") +
                                       " cannot be opened: the file does not exist or cannot "
                                       "be read.");
    // Ctrl+5 opens no page dialog, so the page finds no window.
    EXPECT_EQ(s.Sent, GotoKeys("12", false));
    EXPECT_EQ(reader->GoToPageDialog(), nullptr);
    EXPECT_TRUE(screen.isVisible());

    // Installed afterwards, the book is read by the next Goto.
    s.WriteBook(20);
    Click(&screen, "GoToBtn");
    EXPECT_EQ(s.Reader(), reader);
    EXPECT_EQ(reader->CurrentPage(), 12);
}

// A test installed from Windows may spell the book's name in another case than the table's.
TEST(References, GotoFindsTheReaderOfABookNamedInAnotherCaseOnDisk) {
    TReferenceScreen s;
    s.WriteBook(20, "EV101.PDF");
    s.Goto(OneTopic("Routing", "12"));

    EXPECT_EQ(s.Sent, GotoKeys("12"));
    const QList<TReaderWindow*> readers = s.F.App().Reader().Windows();
    ASSERT_EQ(readers.size(), 1);
    EXPECT_TRUE(readers[0]->Loaded());
    EXPECT_EQ(readers[0]->CurrentPage(), 12);
}

TEST(References, TheListPositionNotTheTopicNumberPicksTheContextOrPage) {
    for (const QString format : {"Help", "Acrobat"}) {
        SCOPED_TRACE(format.toStdString());
        TReferenceScreen s;
        TReferences refs;
        refs.Topics = {"", "Switching", ""};
        refs.Help = {"31", "32", "33"};
        refs.Pages = {"11", "12", "13"};
        refs.Chapter = "Chapter 2";
        s.WriteBook(20);
        TQuestions& screen = s.Open(refs, "1", "1", format);
        Click(&screen, "ShowRefsBtn");
        ASSERT_EQ(Items(screen.ListBox2), QStringList({"Switching"}));
        Click(&screen, "GoToBtn");
        if (format == "Help") {
            EXPECT_EQ(s.HelpOpened(), QList<QStringList>({{s.Book("hlp"), "-context", "31"}}));
            EXPECT_TRUE(s.Sent.isEmpty());
        } else {
            ASSERT_EQ(s.Sent.size(), 2);
            EXPECT_EQ(s.Sent[1].Keys, "11\r");
            EXPECT_EQ(s.Reader()->CurrentPage(), 11);
        }
    }
}

TEST(References, HelpBookOpensAtTheContextOfTheChosenTopic) {
    TReferenceScreen s;
    TReferences refs;
    refs.Topics = {"Routing", "Switching", "Security"};
    refs.Help = {"100", "2050", "7"};
    TQuestions& screen = s.Open(refs, "1", "0", "Help");
    Click(&screen, "ShowRefsBtn");
    for (int row = 0; row < 3; ++row) {
        screen.ListBox2->setCurrentRow(row);
        Click(&screen, "GoToBtn");
    }
    const QString book = s.Book("hlp");
    EXPECT_EQ(s.HelpOpened(), QList<QStringList>({{book, "-context", "100"},
                                                  {book, "-context", "2050"},
                                                  {book, "-context", "7"}}));
    // The book stays the help file until another help command sets its own.
    EXPECT_EQ(s.F.App().HelpFile(), book);
    EXPECT_TRUE(s.Launched().isEmpty());
    EXPECT_TRUE(s.Sent.isEmpty());
}

// A click below the last topic, or a Ctrl+click on the chosen one, lands on no new topic: the
// chosen one stays chosen, and Goto opens it.
TEST(References, AClickOnNoTopicKeepsTheChosenTopic) {
    TReferenceScreen s;
    TReferences refs;
    refs.Topics = {"Routing", "Switching", ""};
    refs.Help = {"100", "2050", ""};
    TQuestions& screen = s.Open(refs, "1", "0", "Help");
    Click(&screen, "ShowRefsBtn");
    QListWidget* list = screen.ListBox2;
    const QPoint second = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    ASSERT_EQ(list->currentRow(), 1);

    const QPoint below(second.x(), list->visualItemRect(list->item(1)).bottom() + 8);
    ASSERT_LT(below.y(), list->viewport()->height());
    ASSERT_EQ(list->itemAt(below), nullptr);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(list->selectedItems(), QList<QListWidgetItem*>{list->item(1)});
    Click(&screen, "GoToBtn");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, second);
    EXPECT_EQ(list->selectedItems(), QList<QListWidgetItem*>{list->item(1)});
    Click(&screen, "GoToBtn");
    const QString book = s.Book("hlp");
    EXPECT_EQ(s.HelpOpened(),
              QList<QStringList>({{book, "-context", "2050"}, {book, "-context", "2050"}}));
}

TEST(References, HelpContextThatIsNotAWholeNumberOpensNothing) {
    TReferenceScreen s;
    TReferences refs;
    refs.Topics = {"Routing", "Switching", ""};
    refs.Help = {"", "12a", ""};
    TQuestions& screen = s.Open(refs, "1", "0", "Help");
    Click(&screen, "ShowRefsBtn");
    Click(&screen, "GoToBtn");
    s.F.Dialogs().ExpectBoxes({ErrorBox("Quillmont", "'' is not a valid integer value")});
    DoubleClick(screen.ListBox2, 1);
    s.F.Dialogs().ExpectBoxes({ErrorBox("Quillmont", "'12a' is not a valid integer value")});
    EXPECT_TRUE(s.HelpOpened().isEmpty());
    EXPECT_TRUE(screen.isVisible());
}

TEST(References, GotoDoesNothingForAnotherFormatOrWithoutAChosenTopic) {
    TReferenceScreen s;
    TReferences refs;
    refs.Topics = {"Routing", "", ""};
    refs.Help = {"5", "", ""};
    refs.Pages = {"5", "", ""};
    TQuestions& screen = s.Open(refs, "1", "0");
    Click(&screen, "ShowRefsBtn");
    const QString helpFile = s.F.App().HelpFile();
    // The format is compared exactly.
    for (const QString format : {"help", "acrobat", "PDF", ""}) {
        s.F.Program().Settings.BookFileFormat = format;
        Click(&screen, "GoToBtn");
    }
    EXPECT_EQ(s.F.App().HelpFile(), helpFile);

    screen.ListBox2->clearSelection();
    for (const QString format : {"Acrobat", "Help"}) {
        s.F.Program().Settings.BookFileFormat = format;
        Click(&screen, "GoToBtn");
    }
    EXPECT_TRUE(s.Launched().isEmpty());
    EXPECT_TRUE(s.F.App().Reader().Windows().isEmpty());
    EXPECT_TRUE(s.HelpOpened().isEmpty());
    EXPECT_TRUE(s.Sent.isEmpty());
}

} // namespace
