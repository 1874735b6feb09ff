// The options screen: the objective list, the command line's choice and Start Test.
#include "driving.h"
#include "optionsfixture.h"

#include "buildingtestdlg.h"
#include "controlform.h"
#include "disclaimer.h"
#include "qselector.h"
#include "questions.h"
#include "rslistbox.h"
#include "startup.h"
#include "tzdbf.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// The exact text of the box that Start Test shows when no checked objective counts. The refusal
// tests and the Enter test compare against this one string, so a change to the message needs only
// this line.
const QString NoObjective = QStringLiteral("You must select at least one objective to test on.");

// Reads the check state of each item in list order, so two mark lists compare position by
// position. An empty list gives an empty result.
QList<bool> CheckMarks(const TrsListBox& list) {
    QList<bool> marks;
    for (int i = 0; i < list.Count(); ++i)
        marks << list.Checked(i);
    return marks;
}

// Starts with count marks that are all false, then sets each given 0-based index to true. Indexes
// must lie in 0..count-1, and a repeated index just sets the same mark again. For example,
// OnlyChecked(6, {1, 4}) gives false, true, false, false, true, false.
QList<bool> OnlyChecked(int count, const QList<int>& indexes) {
    QList<bool> marks(count, false);
    for (int i : indexes)
        marks[i] = true;
    return marks;
}

// Builds 1-based names, so Numbered("O", 3) gives O1, O2, O3. A count of zero or less gives an
// empty list.
QStringList Numbered(const QString& stem, int count) {
    QStringList names;
    for (int k = 1; k <= count; ++k)
        names << stem + QString::number(k);
    return names;
}

// Each test first calls Open, which brings the program to its options screen. Only after that do
// Options, Program and Dialogs refer to a running program.
class OptionsTest : public ::testing::Test {
protected:
    TProgram& Open(const QString& settings, const QList<TQuestionRow>& rows,
                   const QStringList& arguments = {}) {
        return O.Open(settings, rows, arguments);
    }
    TDisclaimer& Options() { return O.Options(); }
    TProgram& Program() { return O.Program(); }
    TScriptedDialogs& Dialogs() { return O.F.Dialogs(); }
    // NextBtn is the button captioned Start Test. It is clicked through the widget, as a user
    // would click it.
    void StartTest() { Click(&Options(), QStringLiteral("NextBtn")); }
    // Start Test changed nothing of the test and left the options screen up.
    void ExpectNoTest() {
        TProgram& program = Program();
        EXPECT_TRUE(program.Disclaimer->Visible());
        EXPECT_FALSE(program.Questions->Visible());
        EXPECT_FALSE(program.BuildingTestDlg->Visible());
        EXPECT_EQ(program.App.Cursor(), TCursorKind::Default);
        // An empty RecordNo shows that no question was drawn. CurrentItem 0 shows that no item was
        // put on the question screen.
        EXPECT_TRUE(program.ControlForm->RecordNo.isEmpty());
        EXPECT_EQ(program.CurrentItem, 0);
    }
    // Message boxes can only have come from a started program. Checking the box queue at teardown
    // fails any test that let an unexpected box through.
    void TearDown() override {
        if (O.F.Started())
            Dialogs().ExpectNoMoreBoxes();
    }

    // gtest builds a fresh fixture object for each test, so each test gets its own program folder,
    // program and clock.
    TOptionsFixture O;
};

// One objective with three questions is enough to bring the screen up. The rest of the test checks
// design geometry, captions, fonts, hints and which controls stay hidden.
TEST_F(OptionsTest, LaysOutTheScreen) {
    Open(SettingsText(ObjectivesSection({"A"})), RowsFor({"A"}, 3));
    TDisclaimer& screen = Options();
    EXPECT_EQ(screen.size(), QSize(629, 431));
    EXPECT_EQ(screen.Caption(), "Quillmont");
    struct Place {
        const char* Name;
        QRect Rect;
    };
    // Each rectangle is x, y, width and height relative to the control's parent, as
    // QWidget::geometry reports it. Nested controls therefore carry small offsets.
    const Place places[] = {
        {"Panel1", {363, 2, 259, 101}},
        {"Label2", {7, 40, 620, 24}},
        {"Logo1", {8, 12, 89, 81}},
        {"Logo2", {104, 12, 89, 81}},
        {"Logo3", {200, 12, 89, 81}},
        {"GroupBox1", {6, 112, 434, 300}},
        {"rsListBox1", {10, 19, 414, 240}},
        {"SelectAllBtn", {11, 269, 85, 25}},
        {"SelectNoneBtn", {102, 269, 85, 25}},
        {"GroupBox2", {448, 112, 173, 87}},
        {"NumberOfQuestionsEdit", {128, 22, 30, 21}},
        {"TotalTime", {128, 51, 30, 21}},
        {"GroupBox3", {448, 204, 172, 167}},
        {"RichEdit1", {6, 25, 159, 125}},
        {"HelpBtn", {448, 381, 80, 25}},
        {"NextBtn", {536, 381, 80, 25}},
        {"StatusBar1", {0, 412, 629, 19}},
    };
    // The control's name goes into the failure message, so a mismatch says which entry of the
    // table failed.
    for (const Place& place : places)
        EXPECT_EQ(FindControl<QWidget>(&screen, place.Name)->geometry(), place.Rect) << place.Name;
    EXPECT_EQ(screen.Image1->pos(), QPoint(4, 19));
    EXPECT_EQ(screen.Label1->pos(), QPoint(17, 26));
    EXPECT_EQ(screen.Label3->pos(), QPoint(17, 55));
    EXPECT_EQ(screen.rsListBox1->ItemHeight(), 16);
    EXPECT_TRUE(screen.rsListBox1->CheckBoxes());

    EXPECT_EQ(screen.GroupBox1->title(), "Select objectives to be covered by this practice exam: ");
    EXPECT_EQ(screen.GroupBox2->title(), "Options");
    EXPECT_EQ(screen.GroupBox3->title(), "Instructions");
    EXPECT_TRUE(screen.GroupBox1->font().bold());
    EXPECT_FALSE(screen.rsListBox1->font().bold()) << "only the captions are bold";
    EXPECT_EQ(screen.Label1->text(), "Number of Questions:");
    EXPECT_EQ(screen.Label3->text(), "Time Limit (minutes):");
    EXPECT_EQ(screen.SelectAllBtn->text(), "Select &All");
    EXPECT_EQ(screen.SelectNoneBtn->text(), "Select &None");
    EXPECT_EQ(screen.HelpBtn->text(), "&Help");
    EXPECT_EQ(screen.NextBtn->text(), "&Start Test");
    EXPECT_TRUE(screen.NextBtn->isDefault());
    EXPECT_TRUE(screen.RichEdit1->toPlainText().startsWith(
        "Select the objectives you wish to \ncover by checking or unchecking \nitems in the list "
        "at left. \n\nOptionally, you can override the \n"));
    EXPECT_TRUE(screen.RichEdit1->toPlainText().endsWith("test press the button below."));
    EXPECT_FALSE(screen.RichEdit1->isEnabled());
    EXPECT_TRUE(screen.StatusBar1->currentMessage().isEmpty());
    EXPECT_EQ(screen.rsListBox1->toolTip(),
              "The objectives you check here will be covered on the test.");
    EXPECT_TRUE(screen.NumberOfQuestionsEdit->toolTip().startsWith(
        "Enter the number of questions to select for the test."));
    EXPECT_TRUE(screen.TotalTime->toolTip().endsWith(
        "The default number in this field represents the time limit used on the actual exam."));
    // isVisibleTo asks relative to the screen. The check therefore holds whether or not the screen
    // itself is shown at that moment.
    for (QWidget* hidden :
         {static_cast<QWidget*>(screen.Label2), static_cast<QWidget*>(screen.Logo1),
          static_cast<QWidget*>(screen.Logo2), static_cast<QWidget*>(screen.Logo3)})
        EXPECT_FALSE(hidden->isVisibleTo(&screen)) << hidden->objectName().toStdString();
}

// One case of objective parsing: the "[Objectives]" body and the list items it must produce.
struct ListCase {
    const char* Name;
    const char* Section;
    QStringList Items;
};

class OptionsListTest : public OptionsTest, public ::testing::WithParamInterface<ListCase> {};

// The settings give 15 questions and 45 minutes, so the edits are checked alongside the list. The
// rows are the same in every case, because the list comes from the settings alone.
TEST_P(OptionsListTest, ListsTheObjectivesAllChecked) {
    const ListCase& c = GetParam();
    Open(SettingsText(QString::fromUtf8(c.Section), 15, 45), RowsFor({"A"}, 3));
    const TrsListBox& list = *Options().rsListBox1;
    EXPECT_EQ(list.Items(), c.Items);
    // Every listed objective starts checked, whatever its name, including an empty one.
    EXPECT_EQ(CheckMarks(list), QList<bool>(c.Items.size(), true));
    EXPECT_EQ(Options().NumberOfQuestionsEdit->text(), "15");
    EXPECT_EQ(Options().TotalTime->text(), "45");
}

// Each case traces how the count and the numbered keys are read. With count 3 and only
// Objective0=A and Objective2=C, the result is A, A, C: the missing Objective1 repeats A. With
// "3x", which is not a number, reading falls back to consecutive names from Objective0 up to the
// first gap, giving A, B. The lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Sections, OptionsListTest,
    ::testing::Values(
        ListCase{"MissingNameRepeatsThePrevious",
                 "ObjectiveCount=3\nObjective0=A\nObjective2=C\n",
                 {"A", "A", "C"}},
        ListCase{"EmptyFirstName", "ObjectiveCount=2\nObjective0=\nObjective1=B\n", {"", "B"}},
        ListCase{"EmptyNamesRepeat",
                 "ObjectiveCount=4\nObjective0=A\nObjective1=\nObjective3=D\n",
                 {"A", "A", "A", "D"}},
        ListCase{"ExtraKeysIgnored", "ObjectiveCount=1\nObjective0=A\nObjective1=B\n", {"A"}},
        ListCase{"CountZero", "ObjectiveCount=0\nObjective0=A\n", {}},
        ListCase{"CountNegative", "ObjectiveCount=-3\nObjective0=A\n", {}},
        // Without a usable count, the names given from Objective0 on, up to the first gap.
        ListCase{"CountMissing", "Objective0=A\nObjective1=B\nObjective3=D\n", {"A", "B"}},
        ListCase{"CountEmpty", "ObjectiveCount=\nObjective0=A\n", {"A"}},
        ListCase{"CountNotANumber", "ObjectiveCount=3x\nObjective0=A\nObjective1=B\n", {"A", "B"}},
        ListCase{"NoSection", "", {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// A count of two billion with only Objective0 given stops the list at
// TDisclaimer::MaxObjectiveKeys entries. The missing names repeat A, so the last entry reads A as
// well.
TEST_F(OptionsTest, ACountWithoutNamesStopsAtTheBound) {
    Open(SettingsText(QStringLiteral("ObjectiveCount=2000000000\nObjective0=A\n")),
         RowsFor({"A"}, 3));
    const TrsListBox& list = *Options().rsListBox1;
    EXPECT_EQ(list.Count(), TDisclaimer::MaxObjectiveKeys);
    EXPECT_EQ(list.Item(TDisclaimer::MaxObjectiveKeys - 1), "A");
}

// One command line: the arguments after the program and the list indexes expected to end up
// checked.
struct ArgumentsCase {
    const char* Name;
    QStringList Arguments;
    QList<int> Checked; // indexes; -1 alone: every item
};

class OptionsArgumentsTest : public OptionsTest,
                             public ::testing::WithParamInterface<ArgumentsCase> {};

// The settings list six objectives, O1 to O6. With no number after the settings file, all six stay
// checked. Once a number is given, only the numbers of one or two characters within 1..6 are
// checked, 1-based. So "2" and "5" check indexes 1 and 4, "06" checks index 5, and "123", "0", "7"
// and "-1" leave nothing checked. The expected value {-1} stands for all six.
TEST_P(OptionsArgumentsTest, PreselectsTheObjectivesNamed) {
    const ArgumentsCase& c = GetParam();
    Open(SettingsText(ObjectivesSection(Numbered("O", 6))), RowsFor({"O1"}, 3), c.Arguments);
    const QList<bool> expected =
        c.Checked == QList<int>{-1} ? QList<bool>(6, true) : OnlyChecked(6, c.Checked);
    EXPECT_EQ(CheckMarks(*Options().rsListBox1), expected);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, OptionsArgumentsTest,
    ::testing::Values(ArgumentsCase{"None", {}, {-1}},
                      ArgumentsCase{"SettingsFileAlone", {"ev101.ini"}, {-1}},
                      ArgumentsCase{"TwoAndFive", {"ev101.ini", "2", "5"}, {1, 4}},
                      ArgumentsCase{"TwoDigits", {"ev101.ini", "06", "1"}, {5, 0}},
                      ArgumentsCase{"ThreeCharacters", {"ev101.ini", "123"}, {}},
                      ArgumentsCase{"Zero", {"ev101.ini", "0"}, {}},
                      ArgumentsCase{"BeyondTheList", {"ev101.ini", "7"}, {}},
                      ArgumentsCase{"Negative", {"ev101.ini", "-1"}, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// "2" checks index 1. "x" then raises the conversion error box, and the arguments after it, "5"
// included, are not applied. The options screen still comes up.
TEST_F(OptionsTest, ANonNumericArgumentStopsThePreselectionThere) {
    Open(SettingsText(ObjectivesSection(Numbered("O", 6))), RowsFor({"O1"}, 3),
         {"ev101.ini", "2", "x", "5"});
    Dialogs().ExpectBoxes({ErrorBox("Quillmont", "'x' is not a valid integer value")});
    EXPECT_EQ(CheckMarks(*Options().rsListBox1), OnlyChecked(6, {1}));
    EXPECT_TRUE(Options().Visible());
}

// Select None clears every mark. A click inside item 1's rectangle toggles only that mark and
// leaves no item current, so ItemIndex is -1. Select All then checks all three.
TEST_F(OptionsTest, ListButtonsAndClicks) {
    Open(SettingsText(ObjectivesSection({"A", "B", "C"})), RowsFor({"A"}, 3));
    TDisclaimer& screen = Options();
    TrsListBox& list = *screen.rsListBox1;
    Click(&screen, "SelectNoneBtn");
    EXPECT_EQ(CheckMarks(list), QList<bool>(3, false));

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.ItemRect(1).center());
    EXPECT_EQ(CheckMarks(list), OnlyChecked(3, {1}));
    EXPECT_EQ(list.ItemIndex(), -1) << "the click leaves no item highlighted";

    Click(&screen, "SelectAllBtn");
    EXPECT_EQ(CheckMarks(list), QList<bool>(3, true));

    // The cursor is put at the start first. A click then still selects the whole text, so typing
    // replaces the value instead of inserting into it.
    for (QLineEdit* edit : {screen.NumberOfQuestionsEdit, screen.TotalTime}) {
        edit->setCursorPosition(0);
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, 10));
        EXPECT_EQ(edit->selectedText(), edit->text()) << edit->objectName().toStdString();
    }
}

// With nothing checked, Return in the time edit reaches the default button. The no-objective box
// proves that Start Test ran.
TEST_F(OptionsTest, EnterInAnEditPressesStartTest) {
    Open(SettingsText(ObjectivesSection({"A"})), RowsFor({"A"}, 3));
    O.CheckOnly({});
    QTest::keyClick(Options().TotalTime, Qt::Key_Return);
    Dialogs().ExpectBoxes({PlainBox("Quillmont", NoObjective)});
}

// Only Logo2.bmp is written to the folder, so only Logo2 gets a pixmap. The loaded image stays
// hidden all the same.
TEST_F(OptionsTest, ShowLoadsTheLogosIntoHiddenImages) {
    O.F.WriteLogo("Logo2.bmp");
    Open(SettingsText(ObjectivesSection({"A"})), RowsFor({"A"}, 3));
    EXPECT_TRUE(Options().Logo1->pixmap().isNull());
    EXPECT_FALSE(Options().Logo2->pixmap().isNull());
    EXPECT_TRUE(Options().Logo3->pixmap().isNull());
    EXPECT_FALSE(Options().Logo2->isVisibleTo(&Options()));
}

// Help points the application's help file at the program folder's help file and starts exactly one
// external launch. Its arguments name the options-screen topic. The ASSERT stops the test before
// Started[0] is read if nothing was launched.
TEST_F(OptionsTest, HelpOpensTheOptionsTopic) {
    TProgram& program = Open(SettingsText(ObjectivesSection({"A"})), RowsFor({"A"}, 3));
    Click(&Options(), "HelpBtn");
    EXPECT_EQ(program.App.HelpFile(), O.F.ProgramFolder() + "/quillmont.hlp");
    ASSERT_EQ(O.F.Launcher().Started.size(), 1);
    EXPECT_TRUE(O.F.Launcher().Started[0].Arguments.contains("The_Options_Screen"));
}

// Closing the options screen shows the start screen again and does not terminate the application,
// unlike closing the question screen.
TEST_F(OptionsTest, ClosingReturnsToTheStartScreen) {
    TProgram& program = Open(SettingsText(ObjectivesSection({"A"})), RowsFor({"A"}, 3));
    Options().Close();
    EXPECT_FALSE(Options().Visible());
    EXPECT_TRUE(program.StartUp->Visible());
    EXPECT_FALSE(program.App.Terminating());
}

// One refusal: how many objectives the settings list and which of them (1-based) are checked
// before Start Test.
struct RefusalCase {
    const char* Name;
    int Objectives;
    QList<int> Checked; // 1-based objective numbers
};

class OptionsRefusalTest : public OptionsTest, public ::testing::WithParamInterface<RefusalCase> {};

// The message's box hands the focus back to the screen, which rebuilds its list.
TEST_P(OptionsRefusalTest, RefusesWithoutACheckedObjectiveAmongTheFirstThirty) {
    const RefusalCase& c = GetParam();
    const QStringList names = Numbered("O", c.Objectives);
    // The settings give 10 questions and 45 minutes. Each objective gets two rows, so the table is
    // never what refuses the test.
    TProgram& program = Open(SettingsText(ObjectivesSection(names), 10, 45), RowsFor(names, 2));
    // The time is changed to 99 before the refusal. Afterwards MinutesLeft is still 45 and the
    // edit reads 45 again, so the refusal comes before the time is stored and the screen is filled
    // from the settings once more.
    SetText(&Options(), "TotalTime", "99");
    O.CheckOnly(c.Checked);
    StartTest();
    Dialogs().ExpectBoxes({PlainBox("Quillmont", NoObjective)});
    ExpectNoTest();
    EXPECT_EQ(program.Settings.MinutesLeft, 45);
    EXPECT_TRUE(program.ControlForm->userAnswers.isEmpty());
    // After the refusal every objective is checked again, which undoes the test's own choice.
    EXPECT_EQ(CheckMarks(*Options().rsListBox1), QList<bool>(c.Objectives, true));
    EXPECT_EQ(Options().TotalTime->text(), "45");
}

// The last case, with 35 objectives and only the 33rd checked, shows that a check after the first
// thirty does not let the test start.
INSTANTIATE_TEST_SUITE_P(Choices, OptionsRefusalTest,
                         ::testing::Values(RefusalCase{"EmptyList", 0, {}},
                                           RefusalCase{"NoneChecked", 3, {}},
                                           RefusalCase{"OnlyTheThirtyThird", 35, {33}}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Question count from the settings, number of records in the table, text typed into the count
// edit, and the count Start Test must use.
struct CountCase {
    const char* Name;
    int SettingsCount;
    int Records;
    const char* Entered;
    int Expected;
};

class OptionsCountTest : public OptionsTest, public ::testing::WithParamInterface<CountCase> {};

// The typed count is taken even above the settings' count, so 80 is used over 60. It is lowered to
// the table size when larger, so 500 with 120 records gives 120. The size of Drawn confirms that
// exactly that many questions were drawn.
TEST_P(OptionsCountTest, TakesTheCountLoweredToTheTable) {
    const CountCase& c = GetParam();
    TProgram& program =
        Open(SettingsText(ObjectivesSection({"A"}), c.SettingsCount), RowsFor({"A"}, c.Records));
    SetText(&Options(), "NumberOfQuestionsEdit", c.Entered);
    StartTest();
    EXPECT_EQ(program.Settings.NumberOfQuestions, c.Expected);
    EXPECT_EQ(O.Drawn().size(), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Counts, OptionsCountTest,
                         ::testing::Values(CountCase{"AboveTheTable", 60, 120, "500", 120},
                                           CountCase{"AboveTheSettings", 60, 120, "80", 80},
                                           CountCase{"One", 60, 5, "1", 1}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct InvalidCountCase {
    const char* Name;
    int Records;
    const char* Entered;
};

class OptionsInvalidCountTest : public OptionsTest,
                                public ::testing::WithParamInterface<InvalidCountCase> {};

// A count of 0, a count of -5, and a count of 10 against an empty table all give "Invalid question
// number". NumberOfQuestions keeps the settings' 20, the edit shows 20 again, and the selector is
// not released.
TEST_P(OptionsInvalidCountTest, RefusesACountBelowOne) {
    const InvalidCountCase& c = GetParam();
    TProgram& program =
        Open(SettingsText(ObjectivesSection({"A"}), 20, 45), RowsFor({"A"}, c.Records));
    SetText(&Options(), "NumberOfQuestionsEdit", c.Entered);
    SetText(&Options(), "TotalTime", "30");
    StartTest();
    Dialogs().ExpectBoxes({PlainBox("Quillmont", "Invalid question number")});
    ExpectNoTest();
    EXPECT_NE(program.QSelector, nullptr);
    EXPECT_EQ(program.Settings.NumberOfQuestions, 20);
    // What Start Test does before it converts the count.
    EXPECT_EQ(program.Settings.MinutesLeft, 30);
    // userAnswers has been cut back to its single "0" placeholder. The lists were cleared before
    // the count was refused.
    EXPECT_EQ(program.ControlForm->userAnswers, QStringList{"0"});
    EXPECT_EQ(Options().NumberOfQuestionsEdit->text(), "20");
}

INSTANTIATE_TEST_SUITE_P(Counts, OptionsInvalidCountTest,
                         ::testing::Values(InvalidCountCase{"Zero", 5, "0"},
                                           InvalidCountCase{"Negative", 5, "-5"},
                                           InvalidCountCase{"EmptyTable", 0, "10"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The time edit is converted first, so "ten" stops Start Test before MinutesLeft or marked change.
TEST_F(OptionsTest, ANonNumericEntryEndsStartTestAtItsStep) {
    TProgram& program = Open(SettingsText(ObjectivesSection({"A"}), 20, 45), RowsFor({"A"}, 5));
    SetText(&Options(), "TotalTime", "ten");
    StartTest();
    Dialogs().ExpectBoxes({ErrorBox("Quillmont", "'ten' is not a valid integer value")});
    ExpectNoTest();
    EXPECT_EQ(program.Settings.MinutesLeft, 45);
    EXPECT_TRUE(program.ControlForm->marked.isEmpty());

    // With a valid time of 25, the bad count "x1" fails at a later step. By then MinutesLeft is
    // already 25 and marked has been reset to its placeholder.
    SetText(&Options(), "TotalTime", "25");
    SetText(&Options(), "NumberOfQuestionsEdit", "x1");
    StartTest();
    Dialogs().ExpectBoxes({ErrorBox("Quillmont", "'x1' is not a valid integer value")});
    ExpectNoTest();
    EXPECT_EQ(program.Settings.MinutesLeft, 25);
    EXPECT_EQ(program.ControlForm->marked, QStringList{"0"});
}

TEST_F(OptionsTest, StartTestBuildsTheTestAndHandsOverToTheQuestionScreen) {
    // There are four rows each for A, B and C. Checking objectives 1 and 3 leaves eight rows of A
    // and C for the six questions asked.
    QList<TQuestionRow> rows = RowsFor({"A", "B", "C"}, 4);
    TProgram& program = Open(SettingsText(ObjectivesSection({"A", "B", "C"}), 20, 45), rows);
    TControlForm& control = *program.ControlForm;
    // Left from an earlier run of the lists: Start Test clears them.
    control.marked = QStringList{"0", "M", "o"};
    control.Objective = QStringList{"0", "A"};
    O.CheckOnly({1, 3});
    SetText(&Options(), "NumberOfQuestionsEdit", "6");
    // A negative time is stored exactly as typed. Nothing limits its range.
    SetText(&Options(), "TotalTime", "-5");
    StartTest();

    EXPECT_EQ(program.Settings.MinutesLeft, -5);
    EXPECT_EQ(program.Settings.NumberOfQuestions, 6);
    // Each per-item list keeps only its "0" placeholder at index 0. The stale entries set above
    // are gone.
    for (const QStringList* list : {&control.userAnswers, &control.QuestionList, &control.marked,
                                    &control.incompletes, &control.Objective, &control.ObjectiveNo})
        EXPECT_EQ(*list, QStringList{"0"});
    // RecordNo holds the placeholder plus one record number per drawn question: 1 + 6 = 7.
    ASSERT_EQ(control.RecordNo.size(), 7);
    EXPECT_EQ(control.RecordNo[0], "0");
    const QList<int> drawn = O.Drawn();
    EXPECT_EQ(QSet<int>(drawn.begin(), drawn.end()).size(), 6) << "no question twice";
    // Record numbers are 1-based into rows, so rows[record - 1] is the drawn row. None of them may
    // belong to the unchecked objective B.
    for (int record : drawn)
        EXPECT_NE(rows[record - 1].Objective, "B") << record;
    // Every row from RowsFor has the default checks TFFFF, so each drawn question's correct answer
    // is "A".
    EXPECT_EQ(control.correctAnswers, QStringList({"0", "A", "A", "A", "A", "A", "A"}));
    // AllObjectives lists every objective of the settings, checked or not.
    EXPECT_EQ(control.AllObjectives, QStringList({"A", "B", "C"}));
    EXPECT_EQ(program.CurrentItem, 1);
    // Item 1 is the first drawn record, and the question table is left positioned on it.
    EXPECT_EQ(program.Questions->TzDbf1->RecNo(), drawn[0]);
    EXPECT_FALSE(Options().Visible());
    EXPECT_TRUE(program.Questions->Visible());
    EXPECT_FALSE(program.BuildingTestDlg->Visible());
    EXPECT_EQ(program.App.Cursor(), TCursorKind::Default);
    EXPECT_EQ(program.QSelector, nullptr) << "the selector is released";
}

// The test a fixed clock gives, worked out by hand from the generator's seed
// (14:30:15.250 UTC): buckets A = 1 3 4 7 and B = 2 5 6, N = 5, quota 2. The quota draws
// take 3, 4 and 5 and spend one of B's; the top-up takes 1 and 2; the reorder draws
// positions 2, 1, 1, 0, 0 of 3 4 5 1 2.
TEST_F(OptionsTest, PinnedDrawForAFixedClock) {
    // Record numbers run from 1 to 8. With only objectives 1 and 2 checked, C's record 8 is left
    // out, which leaves the seven records that TotalAvailable reports.
    const QList<TQuestionRow> rows = {
        {"A", "TFFFF"}, {"B", "TTTTT"}, {"A", "FFFFT"}, {"A", "FFFFF", true},
        {"B", "TFTTF"}, {"B", "FTFFF"}, {"A", "FFTFF"}, {"C", "TFFFF"},
    };
    TProgram& program = Open(SettingsText(ObjectivesSection({"A", "B", "C"}), 5), rows);
    O.CheckOnly({1, 2});
    StartTest();
    EXPECT_EQ(program.ControlForm->RecordNo, QStringList({"0", "5", "4", "1", "3", "2"}));
    // The correct answers follow RecordNo order, one letter for each true check field. Record 5
    // (TFTTF) gives ACD, record 4 (FFFFF) gives an empty string, record 1 gives A, record 3 gives
    // E, and record 2 gives ABCDE.
    EXPECT_EQ(program.ControlForm->correctAnswers,
              QStringList({"0", "ACD", "", "A", "E", "ABCDE"}));
    EXPECT_EQ(program.Selection.QuestionsPerObjective, 2);
    EXPECT_EQ(program.Selection.TotalAvailable, 7);
    EXPECT_EQ(program.Selection.ActiveObjectives, 2);
    // The table rests on record 5, the first entry after RecordNo's placeholder.
    EXPECT_EQ(program.Questions->TzDbf1->RecNo(), 5);
}

// No checked objective has a question: the build stops with the runtime's message, and the
// user can choose again.
TEST_F(OptionsTest, AFailedBuildLeavesTheOptionsScreenUsable) {
    // Three rows each for objectives B and Bx, and none for A. Checking A alone therefore makes
    // the build fail with the runtime's division error. The selector object survives, the count
    // stays 4, and the progress bar stopped at 7 of 8.
    const QList<TQuestionRow> rows = RowsFor({"B", "Bx"}, 3);
    TProgram& program = Open(SettingsText(ObjectivesSection({"A", "B"}), 4), rows);
    TQSelector* selector = program.QSelector;
    O.CheckOnly({1});
    StartTest();
    Dialogs().ExpectBoxes({ErrorBox("Quillmont", "Floating point division by zero")});
    ExpectNoTest();
    EXPECT_EQ(program.QSelector, selector);
    EXPECT_EQ(program.Settings.NumberOfQuestions, 4);
    const QProgressBar& bar = *program.BuildingTestDlg->ProgressBar;
    EXPECT_EQ(bar.maximum(), 8);
    EXPECT_EQ(bar.value(), 7);

    // Checking B then succeeds. Only B's three rows match, since "Bx" is a different name, so
    // three questions are drawn even though the count is four.
    O.CheckOnly({2});
    StartTest();
    EXPECT_EQ(O.Drawn().size(), 3);
    EXPECT_TRUE(program.Questions->Visible());
    EXPECT_FALSE(Options().Visible());
}

// Clicks and keys that reach the program while the table is walked are dropped: the build
// runs once and the options screen is left behind.
TEST_F(OptionsTest, InputDuringTheBuildIsDropped) {
    // Six rows for three questions give the walk several progress steps, so value 2 is reached.
    TProgram& program = Open(SettingsText(ObjectivesSection({"A"}), 3), RowsFor({"A"}, 6));
    QPushButton* startTest = FindControl<QPushButton>(&Options(), "NextBtn");
    int walks = 0;
    // The slot runs on each progress change but acts only when the bar first reaches 2. walks
    // counts arrivals at 2, so a second build would push it to 2.
    QObject::connect(program.BuildingTestDlg->ProgressBar, &QProgressBar::valueChanged,
                     [&](int value) {
                         if (value != 2 || ++walks > 1)
                             return;
                         // A click, a Space press and a Return press go to Start Test and to the
                         // screen while the table is being walked.
                         QTest::mouseClick(startTest, Qt::LeftButton);
                         QTest::keyClick(startTest, Qt::Key_Space);
                         QTest::keyClick(&Options(), Qt::Key_Return);
                     });
    StartTest();
    EXPECT_EQ(walks, 1);
    EXPECT_FALSE(Options().Visible());
    EXPECT_TRUE(program.Questions->Visible());
    EXPECT_FALSE(program.BuildingTestDlg->Visible());
    // Input is taken again once the build is over.
    EXPECT_FALSE(program.App.HoldingInput());
}

// The wait dialog belongs to the options screen, so a window manager keeps it above it.
TEST_F(OptionsTest, TheWaitDialogBelongsToTheOptionsScreen) {
    TProgram& program = Open(SettingsText(ObjectivesSection({"A"}), 3), RowsFor({"A"}, 6));
    QWindow* owner = nullptr;
    // The dialog's native window may exist only once it is shown. The owner is therefore read at
    // the first progress change where windowHandle is not null.
    QObject::connect(program.BuildingTestDlg->ProgressBar, &QProgressBar::valueChanged, [&](int) {
        if (!owner && program.BuildingTestDlg->windowHandle())
            owner = program.BuildingTestDlg->windowHandle()->transientParent();
    });
    StartTest();
    // This is asserted first, so the comparison cannot pass by matching two null pointers.
    ASSERT_NE(Options().windowHandle(), nullptr);
    EXPECT_EQ(owner, Options().windowHandle());
}

} // namespace
