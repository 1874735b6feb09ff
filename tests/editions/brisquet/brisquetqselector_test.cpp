// The drill set: only questions whose `brisquet` field is true are drawn.
#include "brisquetfixture.h"

#include "buildingtestdlg.h"
#include "controlform.h"
#include "disclaimer.h"
#include "qselector.h"
#include "questions.h"

#include <QProgressBar>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Each test writes its own table and settings through one TDrillFixture and then works the options
// screen or the selector directly.
class BrisquetSelectionTest : public ::testing::Test {
protected:
    TProgram& Open(const QStringList& objectives, const QList<TDrillRow>& rows,
                   bool withField = true) {
        // The settings use the default question count and time limit; the count a test actually
        // asks for is typed later through StartTest.
        return D.Open(DrillSettings(objectives), DrillTable(rows, withField));
    }
    // Start Test changed nothing of the test and left the options screen up to choose again.
    void ExpectNoTest() const {
        const TProgram& program = D.Program();
        EXPECT_TRUE(program.Disclaimer->Visible());
        EXPECT_FALSE(program.Questions->Visible());
        EXPECT_FALSE(program.BuildingTestDlg->Visible());
        EXPECT_EQ(program.App.Cursor(), TCursorKind::Default);
        // An empty RecordNo shows that no item list was built, not even its placeholder.
        EXPECT_TRUE(program.ControlForm->RecordNo.isEmpty());
    }
    // Only a started program has dialogs to check; any box a test did not expect fails it here.
    void TearDown() override {
        if (D.F.Started())
            D.F.Dialogs().ExpectNoMoreBoxes();
    }

    TDrillFixture D;
};

TEST_F(BrisquetSelectionTest, OnlyRecordsMarkedTrueAreDrawn) {
    struct TCase {
        QString Stored;
        bool Drawn;
    };
    // The upper and lower case forms of T and Y are drawn; F, N, a question mark and a blank are
    // not.
    const QList<TCase> cases = {{"T", true},  {"t", true},  {"Y", true},  {"y", true},
                                {"F", false}, {"f", false}, {"N", false}, {"n", false},
                                {"?", false}, {" ", false}};
    QList<TDrillRow> rows;
    QList<int> marked;
    for (const TCase& c : cases) {
        rows.append({"A", c.Stored});
        // Records are numbered from 1, so the list size after appending is this row's record
        // number.
        if (c.Drawn)
            marked << int(rows.size());
    }
    TProgram& program = Open({"A"}, rows);
    // Asks for 50 when only four rows are marked, so the count must come down.
    D.StartTest(50);

    EXPECT_TRUE(program.Questions->Visible());
    EXPECT_EQ(D.DrawnSorted(), marked);
    EXPECT_EQ(program.Settings.NumberOfQuestions, 4) << "lowered to the marked questions";
}

TEST_F(BrisquetSelectionTest, BucketsHoldTheMarkedQuestionsOfTheCheckedObjectives) {
    // A is marked in rows 1, 5 and 7, B in row 2 and C in rows 4 and 8; rows 3 and 6 are unmarked.
    // Only A and B are checked next, so C's marks must not count.
    const QList<TDrillRow> rows = {{"A", "T"}, {"B", "T"}, {"A", "F"}, {"C", "T"},
                                   {"A", "T"}, {"B", "F"}, {"A", "T"}, {"C", "T"}};
    TProgram& program = Open({"A", "B", "C"}, rows);
    D.CheckOnly({1, 2});
    // Set directly because LoadQuestions is called here without the Start Test path that would
    // type the count.
    program.Settings.NumberOfQuestions = 10;
    TQSelector& selector = *program.QSelector;
    selector.LoadQuestions();

    // Each ListBoxN holds, as strings, the marked record numbers of objective N in record order.
    EXPECT_EQ(selector.ListBox1, QStringList({"1", "5", "7"}));
    EXPECT_EQ(selector.ListBox2, QStringList({"2"}));
    EXPECT_EQ(selector.ListBox3, QStringList()) << "marked, but its objective is unchecked";
    const TSelectionState& selection = program.Selection;
    EXPECT_EQ(selection.AvailableCount[1], 3);
    EXPECT_EQ(selection.AvailableCount[2], 1);
    EXPECT_EQ(selection.AvailableCount[3], 0);
    EXPECT_EQ(selection.TotalAvailable, 4);
    EXPECT_EQ(selection.ActiveObjectives, 2);
    const QProgressBar& bar = *program.BuildingTestDlg->ProgressBar;
    EXPECT_EQ(bar.maximum(), 10);
    EXPECT_EQ(bar.value(), 9) << "every record is walked, marked or not";

    // Ten requested against four available, so every marked question of the checked objectives
    // ends up in Master2.
    selector.PickQuestions();
    QList<int> drawn;
    for (const QString& record : selector.Master2)
        drawn << record.toInt();
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, QList<int>({1, 2, 5, 7}));
}

TEST_F(BrisquetSelectionTest, CountIsClippedToTheMarkedQuestionsAndAllAreInTheSet) {
    // 200 questions over four objectives, every sixth of the first 180 marked.
    const QStringList objectives = {"A", "B", "C", "D"};
    QList<TDrillRow> rows;
    QList<int> marked;
    for (int r = 1; r <= 200; ++r) {
        // Marked rows are 6, 12, ..., 180: thirty rows. The count of 50 is therefore lowered to
        // 30, and RecordNo holds 31 entries with its placeholder. Since r % 4 is 2 or 0 for these
        // rows, only C and A receive marks.
        const bool mark = r % 6 == 0 && r <= 180;
        rows.append({objectives[r % 4], mark ? "T" : "F"});
        if (mark)
            marked << r;
    }
    TProgram& program = Open(objectives, rows);
    EXPECT_EQ(program.Settings.RecordCount, 200);
    D.StartTest(50);

    EXPECT_EQ(program.Settings.NumberOfQuestions, 30);
    EXPECT_EQ(program.ControlForm->RecordNo.size(), 31);
    EXPECT_EQ(D.DrawnSorted(), marked);
    // The test opens on the first item.
    EXPECT_EQ(program.CurrentItem, 1);
}

TEST_F(BrisquetSelectionTest, MarksOfOneObjectiveOnlyMakeItTheOnlyActiveOne) {
    // A has only unmarked rows, so its available count is 0 and only B is active. The request for
    // 4 yields B's three marked records.
    const QList<TDrillRow> rows = {{"A", "F"}, {"B", "T"}, {"A", "F"}, {"B", "T"}, {"B", "T"}};
    TProgram& program = Open({"A", "B"}, rows);
    D.StartTest(4);

    EXPECT_EQ(program.Selection.ActiveObjectives, 1);
    EXPECT_EQ(program.Selection.AvailableCount[1], 0);
    EXPECT_EQ(D.DrawnSorted(), QList<int>({2, 4, 5}));
}

TEST_F(BrisquetSelectionTest, NoMarkedQuestionStopsTheBuildAndLetsTheUserChooseAgain) {
    const QList<TDrillRow> rows = {{"A", "F"}, {"A", "F"}, {"B", "T"}};
    TProgram& program = Open({"A", "B"}, rows);
    // With only A checked no marked question is available, and the build stops with an error box.
    D.CheckOnly({1});
    D.StartTest(2);
    D.F.Dialogs().ExpectBoxes({ErrorBox("Brisquet", "Floating point division by zero")});
    ExpectNoTest();

    // The same options screen then builds a test from B's single marked record without reopening
    // the program.
    D.CheckOnly({2});
    D.StartTest(2);
    EXPECT_EQ(D.DrawnSorted(), QList<int>({3}));
    EXPECT_TRUE(program.Questions->Visible());
}

TEST_F(BrisquetSelectionTest, TableWithoutTheMarkReportsTheMissingField) {
    // The table is built without the BRISQUET field.
    TProgram& program = Open({"A"}, {{"A"}, {"A"}, {"A"}}, false);
    TQSelector* selector = program.QSelector;
    // A value the build would not leave, so the assertions below can tell whether the lists were
    // touched.
    selector->ListBox1 = QStringList({"7"});
    D.StartTest(2);
    D.F.Dialogs().ExpectBoxes({ErrorBox("Brisquet", "Field 'brisquet' not found")});
    ExpectNoTest();
    // The failed try did not replace the selector object.
    EXPECT_EQ(program.QSelector, selector);
    EXPECT_EQ(selector->ListBox1, QStringList({"7"})) << "stopped before the lists changed";
    EXPECT_EQ(program.Settings.NumberOfQuestions, 2) << "the build did not lower it";

    // Each further try says the same; nothing is drawn from the unmarked table.
    D.StartTest(2);
    D.F.Dialogs().ExpectBoxes({ErrorBox("Brisquet", "Field 'brisquet' not found")});
    ExpectNoTest();
}

} // namespace
