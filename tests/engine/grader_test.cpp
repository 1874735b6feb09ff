// The grader: objective numbers, the all-or-nothing tallies, the analysis lines, the score
// with its held points per question, the two meters and the grade.
#include "gradingfixture.h"
#include "optionsfixture.h"

#include "controlform.h"
#include "disclaimer.h"
#include "driving.h"
#include "grader.h"
#include "itemreview.h"
#include "ovcmeter.h"
#include "questions.h"
#include "results.h"
#include "timer.h"

#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

// Checks the grading step: how the items left in the control form's lists get objective numbers,
// count as right only on an exact key match, are tallied per objective, and become analysis lines,
// a score out of 1000, two meters and a Pass or Fail grade. Most tests set up state through
// TGrading's Leave, which takes the objective names and the items left, then call Grade and read
// the Results form. The last test builds its test through the options screen instead and fills in
// the user's lists by hand. ObjectiveAnalysisLine is also checked on its own for its padding.
TEST(ObjectiveAnalysisLineTest, PadsToEightyFourCharactersWithDots) {
    struct Case {
        int Number;
        int NameLength;
        int Percent;
        int Dots;
        int Length;
    };
    // The dots fill the line to 84 characters: 84 minus the four-character number field, the name,
    // the percent's digits and the nine characters of "% Correct". For a 20-letter name at 88%, 84
    // - 4 - 20 - 2 - 9 gives 49. When the result is below zero no dots are added and the line runs
    // longer, so a 69-letter name at 100% gives 85.
    const Case cases[] = {
        {3, 20, 88, 49, 84},                        // the example: 4 + 20 + 49 + 2 + 9
        {12, 20, 9, 50, 84},                        // one digit: 70 - L dots
        {30, 20, 100, 48, 84},                      // three digits: 68 - L dots
        {1, 0, 50, 69, 84},    {9, 68, 100, 0, 84}, // D = 0: no dots, still 84
        {9, 69, 100, 0, 85},                        // D < 0: no dots, longer
        {5, 75, 29, 0, 90},                         // 4 + 75 + 2 + 9
    };
    for (const Case& c : cases) {
        const QString name(c.NameLength, u'n');
        const QString line = ObjectiveAnalysisLine(c.Number, name, c.Percent);
        // Numbers below 10 get a leading space, which keeps the number field at four characters.
        const QString number = c.Number < 10 ? QStringLiteral(" %1. ").arg(c.Number)
                                             : QStringLiteral("%1. ").arg(c.Number);
        EXPECT_EQ(line, number + name + QString(c.Dots, u'.') + QString::number(c.Percent) +
                            QStringLiteral("% Correct"))
            << c.Number << '/' << c.NameLength << '/' << c.Percent;
        EXPECT_EQ(line.size(), c.Length) << c.Number << '/' << c.NameLength << '/' << c.Percent;
    }
}

TEST(GraderTest, ScoreHoldsThePointsPerQuestionWithFortyBits) {
    struct Case {
        int Questions;
        int Right;
        int Score;
        int Meter;
    };
    // The user's meter is the score over ten rounded to the nearest whole (63 gives 6, 938 gives
    // 94, 37 gives 4). The score itself is not plain rounding: 3 of 48 is 62.5 and gives 63, while
    // 21 of 112 is 187.5 and gives 187.
    const Case cases[] = {
        {48, 3, 63, 6},  {48, 45, 938, 94}, {112, 21, 187, 19},  {240, 9, 37, 4},
        {16, 1, 62, 6},  {16, 3, 188, 19},  {80, 3, 38, 4},      {3, 2, 667, 67},
        {7, 3, 429, 43}, {10, 3, 300, 30},  {40, 40, 1000, 100}, {40, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TGrading g;
        // Each case leaves the given number of items under objective A, of which the given number
        // are right, as the tallies below confirm.
        g.Leave({"A"}, Items("A", c.Questions, c.Right));
        g.Grade();
        EXPECT_EQ(g.Score(), c.Score) << c.Questions << '/' << c.Right;
        EXPECT_EQ(g.Results.UserScoreGauge->Percent(), c.Meter) << c.Questions << '/' << c.Right;
        EXPECT_EQ(g.Program.ObjectiveAsked[1], c.Questions);
        EXPECT_EQ(g.Program.ObjectiveCorrect[1], c.Right);
        g.F.Dialogs().ExpectNoMoreBoxes();
    }
}

TEST(GraderTest, AnItemIsRightOnlyWhenTheCheckedSetIsTheKey) {
    struct Case {
        const char* Checked;
        const char* Key;
        bool Right;
    };
    // An empty checked set against an empty key counts as right.
    const Case cases[] = {
        {"A", "A", true},  {"ACD", "ACD", true}, {"", "", true}, // no key, nothing checked
        {"A", "", false},  {"AC", "ACD", false}, {"ACD", "AC", false},
        {"B", "A", false}, {"", "A", false},     {"ABCDE", "ABCDE", true},
    };
    for (const Case& c : cases) {
        TGrading g;
        g.Leave({"A"}, {{"A", c.Checked, c.Key}});
        g.Grade();
        EXPECT_EQ(g.Program.ObjectiveAsked[1], 1) << c.Checked << " for " << c.Key;
        EXPECT_EQ(g.Program.ObjectiveCorrect[1], c.Right ? 1 : 0) << c.Checked << " for " << c.Key;
        EXPECT_EQ(g.Score(), c.Right ? 1000 : 0) << c.Checked << " for " << c.Key;
    }
}

TEST(GraderTest, ControlCharactersAtTheEndsDoNotCount) {
    TGrading g;
    g.Leave({"A"}, {{"A", "AC"}, {"A", "B"}});
    // Tabs, line ends, spaces and the \x01 byte at either end of the key or the answer are trimmed
    // before comparing, so both items count as right.
    g.Control.correctAnswers[1] = QStringLiteral("\tAC\r\n");
    g.Control.userAnswers[2] = QStringLiteral(" B \x01");
    g.Control.correctAnswers[2] = QStringLiteral("B");
    g.Grade();
    EXPECT_EQ(g.Program.ObjectiveCorrect[1], 2);
}

TEST(GraderTest, TimeRunningOutGradesTheItemsLeftAgainstTheWholeTest) {
    // Ten questions, items 1 to 3 right, the time out while item 4 was on screen.
    TGrading g;
    // The third argument sets the test at ten questions while only three items were left, so the
    // seven never reached count against the score: 3 of 10 gives 300.
    g.Leave({"A", "B"}, Items("A", 3, 3), 10);
    g.Grade();
    // ObjectiveNo holds the "0" placeholder followed by one entry for each item left.
    EXPECT_EQ(g.Control.ObjectiveNo, QStringList({"0", "1", "1", "1"}));
    EXPECT_EQ(g.Program.ObjectiveAsked[1], 3);
    EXPECT_EQ(g.Program.ObjectiveCorrect[1], 3);
    EXPECT_EQ(g.Score(), 300);
    EXPECT_EQ(g.Results.UserScoreGauge->Percent(), 30);
    EXPECT_EQ(g.Analysis(), QStringList({ObjectiveAnalysisLine(1, "A", 100)}));
}

TEST(GraderTest, GradeComparesTheTwoStoredPercents) {
    struct Case {
        int PassingScore;
        int PassPercent; // as the start screen computes it
        int Score;
        int Required; // the required meter's byte
        const char* Grade;
    };
    // Grade compares the two meters' percents, not the scores. The cases fit halves going to the
    // even percent: 745 gives 74 and fails against 75, 35 gives 4 and passes against 4, and 995
    // gives 100. PassPercent reaches the required meter as a byte, capped at 100: 260 wraps to 4
    // and 120 shows as 100.
    const Case cases[] = {
        {750, 75, 746, 75, "Pass"},    {750, 75, 755, 75, "Pass"},     {750, 75, 745, 75, "Fail"},
        {750, 75, 744, 75, "Fail"},    {745, 74, 735, 74, "Pass"},     {745, 74, 734, 74, "Fail"},
        {1200, 120, 995, 100, "Pass"}, {1200, 120, 994, 100, "Fail"},  {2600, 260, 35, 4, "Pass"},
        {2600, 260, 34, 4, "Fail"},    {5, 0, 0, 0, "Pass"},           {0, 0, 0, 0, "Pass"},
        {6, 1, 0, 1, "Fail"},          {1000, 100, 1000, 100, "Pass"},
    };
    for (const Case& c : cases) {
        TGrading g;
        // A thousand questions: each right one is worth a point exactly.
        g.Leave({"A"}, Items("A", 1000, c.Score));
        g.SetPassingScore(c.PassingScore, c.PassPercent);
        g.Grade();
        EXPECT_EQ(g.Score(), c.Score);
        EXPECT_EQ(g.Results.RequiredScoreGauge->Percent(), c.Required) << c.PassingScore;
        EXPECT_EQ(g.GradeText(), c.Grade) << c.PassingScore << " with " << c.Score;
        // The edit shows PassingScore itself, not the meter's byte.
        EXPECT_EQ(g.Results.PassingScoreEdit->text(), QString::number(c.PassingScore));
    }
}

TEST(GraderTest, AnalysisHasALinePerObjectiveAskedUnderItsOwnNumber) {
    TGrading g;
    const QString twenty = QString(20, u'x');
    // Objectives 2 and 5 drew nothing; 3 has 7 of 8 right, 4 all of 2, 6 one of 11.
    QList<TLeftItem> items =
        Items("One", 4, 3) + Items(twenty, 8, 7) + Items("Four", 2, 2) + Items("Six", 11, 1);
    g.Leave({"One", "Two", twenty, "Four", "Five", "Six"}, items);
    g.Grade();
    // Objective 3 has 7 of 8 right, which is 87.5 and shows as 88; objective 6 has 1 of 11 and
    // shows as 9. Each line is padded with dots to 84 characters.
    EXPECT_EQ(g.Analysis(), QStringList({
                                QStringLiteral(" 1. One") + QString(66, u'.') + "75% Correct",
                                QStringLiteral(" 3. ") + twenty + QString(49, u'.') + "88% Correct",
                                QStringLiteral(" 4. Four") + QString(64, u'.') + "100% Correct",
                                QStringLiteral(" 6. Six") + QString(67, u'.') + "9% Correct",
                            }));
    for (const QString& line : g.Analysis())
        EXPECT_EQ(line.size(), 84) << line.toStdString();
    EXPECT_EQ(g.Program.ObjectiveAsked[2], 0);
    EXPECT_EQ(g.Program.ObjectiveAsked[5], 0);
}

TEST(GraderTest, PercentageIsRoundedThroughTheSixtyFourBitQuotient) {
    TGrading g;
    // 59 of 200 is 29.5 percent, and the line shows 29.
    g.Leave({"Wide"}, Items("Wide", 200, 59));
    g.Grade();
    EXPECT_EQ(g.Analysis(), QStringList({" 1. Wide" + QString(65, u'.') + "29% Correct"}));
}

TEST(GraderTest, ObjectivesBeyondTheThirtiethGetNoTallyAndNoLine) {
    QStringList objectives;
    for (int k = 1; k <= 32; ++k)
        objectives << QStringLiteral("Objective %1").arg(k);
    TGrading g;
    g.Leave(objectives,
            Items("Objective 1", 2, 2) + Items("Objective 31", 1, 1) + Items("Objective 32", 1, 1));
    g.Grade();
    // Objectives 31 and 32 keep their numbers in ObjectiveNo but get no tally, so only 2 of the 4
    // right items count, giving 500.
    EXPECT_EQ(g.Control.ObjectiveNo, QStringList({"0", "1", "1", "31", "32"}));
    EXPECT_EQ(g.Analysis(), QStringList({ObjectiveAnalysisLine(1, "Objective 1", 100)}));
    EXPECT_EQ(g.Score(), 500) << "right answers of objectives 31 and on count nowhere";
}

TEST(GraderTest, KeepsOneObjectiveNumberPerItemForRepeatedAndUnknownNames) {
    // A settings file naming "Alpha" twice, and an item whose objective is in no entry.
    TGrading g;
    g.Leave({"Alpha", "Beta", "Alpha", "alpha"},
            {{"Alpha", "A"}, {"Nowhere", "A"}, {"Beta", "A"}, {"alpha", "B"}, {"Alpha ", "A"}});
    g.Grade();
    EXPECT_EQ(g.Control.ObjectiveNo, QStringList({"0", "1", "0", "2", "4", "0"}));
    EXPECT_EQ(g.Program.ObjectiveAsked[1], 1);
    EXPECT_EQ(g.Program.ObjectiveCorrect[1], 1);
    EXPECT_EQ(g.Program.ObjectiveAsked[3], 0);
    EXPECT_EQ(g.Program.ObjectiveAsked[4], 1);
    EXPECT_EQ(g.Program.ObjectiveCorrect[4], 0);
    EXPECT_EQ(g.Score(), 400) << "right items outside every objective count nowhere";
    g.F.Dialogs().ExpectNoMoreBoxes();
}

TEST(GraderTest, ATestWithoutQuestionsScoresNothingWithoutDividing) {
    TGrading g;
    // With zero questions the score stays 0 and fails against 700.
    g.Leave({"A"}, {}, 0);
    g.SetPassingScore(700, 70);
    g.Grade();
    EXPECT_EQ(g.Score(), 0);
    EXPECT_EQ(g.GradeText(), "Fail");
    EXPECT_TRUE(g.Analysis().isEmpty());
    EXPECT_TRUE(g.Results.Visible());
    g.F.Dialogs().ExpectNoMoreBoxes();
}

TEST(GraderTest, StopsTheTimerAndLeavesTheScoreReportAlone) {
    TGrading g;
    g.Leave({"A"}, Items("A", 4, 2));
    g.SetPassingScore(700, 70);
    // The timer is enabled and both windows are shown first, so the test can see Grade turn them
    // off.
    g.Program.Questions->Timer1->SetEnabled(true);
    g.Program.Questions->show();
    g.Program.ItemReview->show();
    g.Grade();
    EXPECT_FALSE(g.Program.Questions->Timer1->Enabled());
    EXPECT_FALSE(g.Program.Questions->Visible());
    EXPECT_FALSE(g.Program.ItemReview->Visible());
    EXPECT_TRUE(g.Results.Visible());
    // The Results form becomes the active window.
    EXPECT_EQ(g.Program.App.Activation().Active(), &g.Results);
    EXPECT_EQ(g.Results.UserScore->text(), "500");
    EXPECT_EQ(g.Results.Grade->text(), "Fail");
    EXPECT_EQ(g.Results.PassingScoreEdit->text(), "700");
    EXPECT_EQ(g.Results.RequiredScoreGauge->Percent(), 70);
    EXPECT_EQ(g.Results.UserScoreGauge->Percent(), 50);
    EXPECT_FALSE(g.F.App().Terminating());
    g.F.Dialogs().ExpectNoMoreBoxes();
}

TEST(GraderTest, GradesATestBuiltByStartTest) {
    // Two questions of each objective; the user answers Alpha's right and the others wrong.
    TOptionsFixture o;
    QList<TQuestionRow> rows = RowsFor({"Alpha", "Beta", "Gamma"}, 2);
    rows[0].Checks = QStringLiteral("FTTFF");
    // Row 0's key becomes B and C, and row 3 gets an empty key.
    rows[3].Checks = QStringLiteral("FFFFF");
    TProgram& program =
        o.Open(SettingsText(ObjectivesSection({"Alpha", "Beta", "Gamma"}), 6), rows);
    program.Settings.PassingScore = 300;
    program.Settings.PassPercent = 30;
    Click(&o.Options(), QStringLiteral("NextBtn"));
    TControlForm& control = *program.ControlForm;
    ASSERT_EQ(program.Settings.NumberOfQuestions, 6);
    // Before grading, ObjectiveNo holds only its "0" placeholder.
    ASSERT_EQ(control.ObjectiveNo, QStringList({"0"}));

    // What leaving each item records, in test order.
    for (int item = 1; item <= 6; ++item) {
        // RecordNo holds the 1-based record number of each test position, hence the minus one.
        const TQuestionRow& row = rows[control.RecordNo[item].toInt() - 1];
        QString key;
        for (int b = 0; b < 5; ++b)
            if (row.Checks[b] == u'T')
                key += QChar(u'A' + b);
        ASSERT_EQ(control.correctAnswers[item], key);
        const QString checked = row.Objective == "Alpha" ? key : QStringLiteral("E");
        // Answers are padded to five characters with spaces, as the question screen records them.
        control.userAnswers << checked.leftJustified(5, u' ');
        control.marked << QStringLiteral("o");
        control.incompletes << QStringLiteral("o");
        control.Objective << row.Objective;
    }
    program.App.Guard([&] { control.GradeTest(); });

    // 2 of 6 right is 333.3, which shows as 333 and passes against 300.
    EXPECT_EQ(program.Results->UserScore->text(), "333");
    EXPECT_EQ(program.Results->Grade->text(), "Pass");
    QStringList analysis;
    for (int i = 0; i < program.Results->ObjectiveAnalysisList->count(); ++i)
        analysis << program.Results->ObjectiveAnalysisList->item(i)->text();
    EXPECT_EQ(analysis, QStringList({ObjectiveAnalysisLine(1, "Alpha", 100),
                                     ObjectiveAnalysisLine(2, "Beta", 0),
                                     ObjectiveAnalysisLine(3, "Gamma", 0)}));
    EXPECT_TRUE(program.Results->Visible());
    EXPECT_FALSE(program.Questions->Visible());
    o.F.Dialogs().ExpectNoMoreBoxes();
}

} // namespace
