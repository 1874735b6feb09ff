// The question selection: the buckets per objective, the three kinds of draw and the test
// build's answer key.
#include "optionsfixture.h"

#include "buildingtestdlg.h"
#include "controlform.h"
#include "disclaimer.h"
#include "qselector.h"
#include "questions.h"
#include "rslistbox.h"
#include "tzdbf.h"

#include <QLineEdit>
#include <QSet>
#include <gtest/gtest.h>
#include <numeric>

namespace {

// Builds stem followed by 1 through count, so ("O", 3) gives "O1", "O2", "O3". A count of zero or
// less gives an empty list.
QStringList Numbered(const QString& stem, int count) {
    QStringList names;
    for (int k = 1; k <= count; ++k)
        names << stem + QString::number(k);
    return names;
}

// Turns record-number texts from the selector's lists into ints. Text that is not a number becomes
// 0, as QString::toInt returns.
QList<int> Numbers(const QStringList& texts) {
    QList<int> numbers;
    for (const QString& text : texts)
        numbers << text.toInt();
    return numbers;
}

// Enough clock readings to meet every branch of the draws.
constexpr int Seeds = 200;

// Opens a test through the options fixture and keeps the rows it loaded, so a drawn record number
// can be traced back to its objective. Record k is Rows[k - 1].
class SelectionTest : public ::testing::Test {
protected:
    // A test of `objectives` whose table holds `rows`, on the options screen.
    TProgram& Open(const QStringList& objectives, const QList<TQuestionRow>& rows) {
        // Stored before opening, so RecordsOf and ObjectiveOf read the same table the program was
        // given.
        Rows = rows;
        return O.Open(SettingsText(ObjectivesSection(objectives)), rows);
    }
    // The two selection steps for the objectives checked and n questions, with the clock at
    // `millisecond` past 10:00:00; the selector keeps its lists for the test to read.
    TQSelector& Select(const QList<int>& checked, int n, int millisecond = 0) {
        // The checks, the count and the clock are all set before loading. The tests then read
        // whatever lists LoadQuestions and PickQuestions leave behind.
        O.CheckOnly(checked);
        O.Program().Settings.NumberOfQuestions = n;
        // The millisecond count is split into seconds and a remainder. For example, 4321 sets the
        // clock to 10:00:04.321.
        O.SetClock(10, 0, millisecond / 1000, millisecond % 1000);
        TQSelector& selector = *O.Program().QSelector;
        selector.LoadQuestions();
        selector.PickQuestions();
        return selector;
    }
    // The records of the table with objective `name`, in table order.
    QList<int> RecordsOf(const QString& name) const {
        QList<int> records;
        // Record numbers are 1-based, in table order.
        for (qsizetype i = 0; i < Rows.size(); ++i)
            if (Rows[i].Objective == name)
                records << int(i + 1);
        return records;
    }
    // Record 1 maps to Rows[0]. A record of 0, or one past the table, would index outside Rows.
    QString ObjectiveOf(int record) const { return Rows[record - 1].Objective; }
    // Checks for message boxes left unaccounted for, but only when the fixture actually started
    // the program.
    void TearDown() override {
        if (O.F.Started())
            O.F.Dialogs().ExpectNoMoreBoxes();
    }

    TOptionsFixture O;
    QList<TQuestionRow> Rows;
};

// The two rounds give objective k the records k and 35 + k. The two near-miss rows become records
// 71 and 72. Only the first thirty objectives get buckets, and 1000 asked is lowered to the 60
// they hold.
TEST_F(SelectionTest, CollectsTheRecordsOfTheCheckedObjectivesAmongTheFirstThirty) {
    // Two questions per objective, the table's order mixing them.
    QList<TQuestionRow> rows;
    const QStringList names = Numbered("Objective ", 35);
    for (int round = 0; round < 2; ++round)
        for (const QString& name : names)
            rows.append({name});
    // This row and the next are compared against "Objective 1" by exact text, so neither joins its
    // bucket.
    rows.append({"objective 1"});  // differs in case
    rows.append({"Objective  1"}); // differs in inner blanks
    TProgram& program = Open(names, rows);
    QList<int> all;
    for (int k = 1; k <= 35; ++k)
        all << k;
    TQSelector& selector = Select(all, 1000);

    // ObjectiveNames and AvailableCount are indexed from 1, by objective position.
    for (int k = 1; k <= 30; ++k) {
        EXPECT_EQ(program.Selection.ObjectiveNames[k], names[k - 1]);
        EXPECT_EQ(program.Selection.AvailableCount[k], 2) << k;
    }
    EXPECT_EQ(selector.ObjListBox, names);
    EXPECT_EQ(program.Selection.TotalAvailable, 60);
    EXPECT_EQ(program.Selection.ActiveObjectives, 30);
    EXPECT_EQ(program.Settings.NumberOfQuestions, 60) << "lowered to what is available";
    ASSERT_EQ(selector.Master2.size(), 60);
    QList<int> drawn = Numbers(selector.Master2);
    std::sort(drawn.begin(), drawn.end());
    // Objective k contributes records k and 35 + k. Sorting makes the comparison independent of
    // draw order.
    QList<int> expected;
    for (int k = 1; k <= 30; ++k)
        expected << k << 35 + k;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(drawn, expected) << "objectives 31 to 35 and near-miss names never drawn";
}

// RowsFor lays out A as records 1–3, B as 4–6 and C as 7–9. With only B checked, unchecked A's
// bucket stays empty and all three B records are drawn.
TEST_F(SelectionTest, UncheckedObjectivesCollectNothing) {
    TProgram& program = Open({"A", "B", "C"}, RowsFor({"A", "B", "C"}, 3));
    TQSelector& selector = Select({2}, 3);
    EXPECT_EQ(selector.ListBox1, QStringList());
    EXPECT_EQ(program.Selection.AvailableCount[1], 0);
    EXPECT_EQ(program.Selection.AvailableCount[2], 3);
    EXPECT_EQ(program.Selection.AvailableCount[3], 0);
    QList<int> drawn = Numbers(selector.Master2);
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, QList<int>({4, 5, 6}));
}

// Both objectives named A collect records 1–3. Asking for six therefore draws each record twice
// and empties bucket 1.
TEST_F(SelectionTest, ObjectivesOfTheSameNameEachCollectEveryQuestion) {
    TProgram& program = Open({"A", "A", "B"}, RowsFor({"A", "B"}, 3));
    TQSelector& selector = Select({1, 2}, 6);
    EXPECT_EQ(selector.Bucket(1), QStringList()) << "every question drawn";
    EXPECT_EQ(program.Selection.AvailableCount[1], 3);
    EXPECT_EQ(program.Selection.AvailableCount[2], 3);
    QList<int> drawn = Numbers(selector.Master2);
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, QList<int>({1, 1, 2, 2, 3, 3}));
}

// Entered is the count asked for. Quota is the expected QuestionsPerObjective, which is Entered
// divided by the number of buckets, rounded half to even.
struct QuotaCase {
    QList<int> BucketSizes; // objectives 1, 2, ... all checked
    int Entered;
    int Quota;
};

class SelectionQuotaTest : public SelectionTest, public ::testing::WithParamInterface<QuotaCase> {};

// Worked cases: with two buckets, 5/2 = 2.5 → 2, 7/2 = 3.5 → 4 and 11/2 = 5.5 → 6. With three
// buckets, 1/3 → 0 and 2/3 → 1. Two buckets and one question give 0.5 → 0. A bucket of two does
// not lower the quota for 10 asked. In every case the draw still reaches exactly Entered
// questions.
TEST_P(SelectionQuotaTest, RoundsTheQuotaHalfToEven) {
    const QuotaCase& c = GetParam();
    QList<TQuestionRow> rows;
    QList<int> checked;
    for (qsizetype k = 0; k < c.BucketSizes.size(); ++k) {
        // Bucket k is named O(k+1) and its rows follow the previous bucket's, so record numbers
        // run on across buckets.
        rows += RowsFor({QStringLiteral("O%1").arg(k + 1)}, c.BucketSizes[k]);
        checked << int(k + 1);
    }
    TProgram& program = Open(Numbered("O", int(c.BucketSizes.size())), rows);
    TQSelector& selector = Select(checked, c.Entered);
    EXPECT_EQ(program.Selection.QuestionsPerObjective, c.Quota);
    EXPECT_EQ(selector.Master2.size(), c.Entered);
}

INSTANTIATE_TEST_SUITE_P(Quotas, SelectionQuotaTest,
                         ::testing::Values(QuotaCase{{20, 20, 20}, 1, 0},
                                           QuotaCase{{20, 20, 20}, 2, 1}, QuotaCase{{20, 20}, 1, 0},
                                           QuotaCase{{20, 20}, 5, 2}, QuotaCase{{20, 20}, 7, 4},
                                           QuotaCase{{20, 20}, 11, 6}, QuotaCase{{2, 20}, 10, 5}),
                         [](const auto& info) {
                             // Names each case like Buckets_20_20_Asked_5.
                             std::string name = "Buckets";
                             for (int size : info.param.BucketSizes)
                                 name += "_" + std::to_string(size);
                             return name + "_Asked_" + std::to_string(info.param.Entered);
                         });

// Objectives 2, 5 and 7 of seven, twenty questions each.
class SelectionThreeObjectivesTest : public SelectionTest {
protected:
    // O1 holds records 1–20, O2 holds 21–40, and so on up to O7 with 121–140.
    void SetUp() override { Open(Numbered("O", 7), RowsFor(Numbered("O", 7), 20)); }
};

// One question over three objectives gives a quota of 0. At every one of the 200 clock readings,
// the single question comes from O2, the first checked.
TEST_F(SelectionThreeObjectivesTest, OneQuestionAlwaysComesFromTheLowestActiveObjective) {
    for (int seed = 0; seed < Seeds; ++seed) {
        TQSelector& selector = Select({2, 5, 7}, 1, seed);
        ASSERT_EQ(selector.Master2.size(), 1);
        EXPECT_EQ(ObjectiveOf(selector.Master2[0].toInt()), "O2") << "seed " << seed;
    }
}

// Two questions over three objectives give a quota of 1, so the quota phase can take one from each
// objective. When it does, MasterList holds the single dropped question, from O7, and Master2
// keeps O2 and O5. Readings where nothing is dropped are skipped, but at least one must take
// three.
TEST_F(SelectionThreeObjectivesTest, WithThreeQuotaQuestionsTheReorderDropsTheLast) {
    int full = 0;
    for (int seed = 0; seed < Seeds; ++seed) {
        TQSelector& selector = Select({2, 5, 7}, 2, seed);
        ASSERT_EQ(selector.Master2.size(), 2);
        if (selector.MasterList.isEmpty())
            continue;
        ++full;
        ASSERT_EQ(selector.MasterList.size(), 1);
        EXPECT_EQ(ObjectiveOf(selector.MasterList[0].toInt()), "O7") << "seed " << seed;
        QStringList kept = {ObjectiveOf(selector.Master2[0].toInt()),
                            ObjectiveOf(selector.Master2[1].toInt())};
        kept.sort();
        EXPECT_EQ(kept, QStringList({"O2", "O5"})) << "seed " << seed;
    }
    EXPECT_GT(full, 0) << "no clock reading let the quota phase take three";
}

// Small holds records 1 and 2, and Large holds 3–22. With ten asked, the quota is 5, yet Small can
// give only two. Both of Small's records are always drawn, all ten records differ, and nothing is
// dropped.
TEST_F(SelectionTest, ASmallBucketIsTakenWholeInTheTopUp) {
    QList<TQuestionRow> rows = RowsFor({"Small"}, 2) + RowsFor({"Large"}, 20);
    Open({"Small", "Large"}, rows);
    for (int seed = 0; seed < Seeds; ++seed) {
        TQSelector& selector = Select({1, 2}, 10, seed);
        const QList<int> drawn = Numbers(selector.Master2);
        ASSERT_EQ(drawn.size(), 10);
        EXPECT_EQ(QSet<int>(drawn.begin(), drawn.end()).size(), 10);
        EXPECT_TRUE(drawn.contains(1) && drawn.contains(2)) << "seed " << seed;
        EXPECT_TRUE(selector.MasterList.isEmpty());
    }
}

// Two objectives of twenty, N = 11, quota 6: when the quota phase takes twelve, every one of
// them is neither the first nor the last of its objective, and the reorder drops the
// question taken last, one of the second objective's.
TEST_F(SelectionTest, QuotaDrawsNeverTakeABucketsFirstOrLast) {
    Open({"A", "B"}, RowsFor({"A", "B"}, 20));
    // The first and last records of A (1, 20) and of B (21, 40).
    const QSet<int> ends = {1, 20, 21, 40};
    int full = 0;
    for (int seed = 0; seed < Seeds; ++seed) {
        TQSelector& selector = Select({1, 2}, 11, seed);
        ASSERT_EQ(selector.Master2.size(), 11);
        if (selector.MasterList.isEmpty())
            continue;
        ++full;
        ASSERT_EQ(selector.MasterList.size(), 1);
        EXPECT_EQ(ObjectiveOf(selector.MasterList[0].toInt()), "B") << "seed " << seed;
        for (int record : Numbers(selector.Master2 + selector.MasterList))
            EXPECT_FALSE(ends.contains(record)) << "seed " << seed << " record " << record;
        // The ends stay in their buckets.
        EXPECT_EQ(selector.ListBox1.first(), "1");
        EXPECT_EQ(selector.ListBox1.last(), "20");
        EXPECT_EQ(selector.ListBox2.first(), "21");
        EXPECT_EQ(selector.ListBox2.last(), "40");
    }
    EXPECT_GT(full, 0) << "no clock reading let the quota phase take twelve";
}

// Three objectives of seven give 21 records. Asking for all 21 draws each exactly once, across
// readings from 0 to 703 ms in steps of 37.
TEST_F(SelectionTest, AskingForEveryQuestionDrawsEachOnce) {
    Open({"A", "B", "C"}, RowsFor({"A", "B", "C"}, 7));
    for (int seed = 0; seed < 20; ++seed) {
        TQSelector& selector = Select({1, 2, 3}, 21, seed * 37);
        QList<int> drawn = Numbers(selector.Master2);
        std::sort(drawn.begin(), drawn.end());
        QList<int> all(21);
        std::iota(all.begin(), all.end(), 1);
        EXPECT_EQ(drawn, all) << "seed " << seed;
    }
}

// Clock 4321 is 10:00:04.321. The same reading twice gives the same order, and one millisecond
// later gives a different one.
TEST_F(SelectionTest, TheSameClockGivesTheSameTest) {
    Open({"A", "B"}, RowsFor({"A", "B"}, 15));
    const QStringList first = Select({1, 2}, 9, 4321).Master2;
    const QStringList again = Select({1, 2}, 9, 4321).Master2;
    const QStringList other = Select({1, 2}, 9, 4322).Master2;
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

// A holds records 1–25 and B holds 26–40. With only A checked, 50 typed into the options screen is
// lowered to 25, and all of A is drawn. The answer key has one more entry than the questions; the
// empty build below shows that first entry is "0".
TEST_F(SelectionTest, TheCountIsClippedToTheQuestionsAvailable) {
    QList<TQuestionRow> rows = RowsFor({"A"}, 25) + RowsFor({"B"}, 15);
    TProgram& program = Open({"A", "B"}, rows);
    O.CheckOnly({1});
    program.Disclaimer->NumberOfQuestionsEdit->setText("50");
    program.Disclaimer->NextBtnClick();
    EXPECT_EQ(program.Settings.NumberOfQuestions, 25);
    QList<int> drawn = O.Drawn();
    std::sort(drawn.begin(), drawn.end());
    QList<int> firstTwentyFive(25);
    std::iota(firstTwentyFive.begin(), firstTwentyFive.end(), 1);
    EXPECT_EQ(drawn, firstTwentyFive);
    EXPECT_EQ(program.ControlForm->correctAnswers.size(), 26);
}

// A count of zero still builds. The record list and answer key hold only "0", the questions screen
// is shown, the building dialog is hidden and the cursor is back to default.
TEST_F(SelectionTest, ABuildOfNoQuestionsShowsAnEmptyTest) {
    TProgram& program = Open({"A"}, RowsFor({"A"}, 4));
    program.Settings.NumberOfQuestions = 0;
    program.ControlForm->BuildTest();
    EXPECT_EQ(program.ControlForm->RecordNo, QStringList{"0"});
    EXPECT_EQ(program.ControlForm->correctAnswers, QStringList{"0"});
    EXPECT_TRUE(program.Questions->Visible());
    EXPECT_FALSE(program.BuildingTestDlg->Visible());
    EXPECT_EQ(program.App.Cursor(), TCursorKind::Default);
}

// The first build releases its selector, leaving QSelector null. The released objects are deleted
// before the second build, which draws only from the now-checked B and has a key of 3 + 1 entries.
TEST_F(SelectionTest, ASecondBuildInOneRunStartsFromFreshLists) {
    TProgram& program = Open({"A", "B"}, RowsFor({"A", "B"}, 5));
    program.Settings.NumberOfQuestions = 10;
    program.ControlForm->BuildTest();
    EXPECT_EQ(program.QSelector, nullptr);
    EXPECT_EQ(O.Drawn().size(), 10);
    TOptionsFixture::DeleteReleased();

    O.CheckOnly({2});
    program.Settings.NumberOfQuestions = 3;
    program.ControlForm->BuildTest();
    const QList<int> drawn = O.Drawn();
    ASSERT_EQ(drawn.size(), 3);
    for (int record : drawn)
        EXPECT_EQ(ObjectiveOf(record), "B");
    EXPECT_EQ(program.ControlForm->correctAnswers.size(), 4);
}

} // namespace
