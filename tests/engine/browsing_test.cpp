// Stepping through the marked and the incomplete items on the question screen.
#include "driving.h"
#include "questionsfixture.h"

#include "controlform.h"
#include "itemreview.h"
#include "questions.h"
#include "rslistbox.h"
#include "tzdbf.h"

#include <QCheckBox>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

using TButton = QPushButton* TQuestions::*;

class BrowsingTest : public ::testing::Test {
protected:
    // Five items, records 1 to 5 in that order, each left once through Next with its mark
    // ('M' in `marks`) and its answer; the item review is then on screen. Item 3 has two
    // correct answers and a fifth one, the others one correct answer out of four.
    void Walk(const QString& marks, const QStringList& answers) {
        QList<TQuestionRecord> records;
        for (int i = 1; i <= 5; ++i) {
            TQuestionRecord r;
            r.Question = QStringLiteral("Question %1?").arg(i);
            if (i == 3) {
                r.Checks = QStringLiteral("TFTFF");
                r.Answers[4] = QStringLiteral("Fifth");
            }
            records << r;
        }
        Q().Open(records);
        Q().Start({1, 2, 3, 4, 5});
        Control().correctAnswers = QStringList{"0", "A", "A", "AC", "A", "A"};
        for (int i = 0; i < 5; ++i) {
            Q().Answer(answers.at(i));
            Screen().MarkCheckBox->setChecked(marks.at(i) == u'M');
            Q().Next();
        }
        ASSERT_TRUE(Q().Program().ItemReview->Visible());
    }

    // Item k on screen with the pair of browsing buttons shown in place of Next and
    // Previous, as the item review starts browsing; `on` enabled, `off` disabled.
    void BrowseFrom(int k, TButton on, TButton off) {
        TQuestions& screen = Screen();
        screen.NewNextBtn->hide();
        screen.newPrevBtn->hide();
        const bool marked = on == &TQuestions::NextMarkedBtn || on == &TQuestions::PrevMarkedBtn;
        screen.NextMarkedBtn->setVisible(marked);
        screen.PrevMarkedBtn->setVisible(marked);
        screen.NextIncompleteBtn->setVisible(!marked);
        screen.PrevIncompleteBtn->setVisible(!marked);
        Q().Program().CurrentItem = k;
        screen.TzDbf1->Go(Control().RecordNo.at(k).toInt());
        screen.Show();
        Q().Program().ItemReview->Hide();
        (screen.*on)->setEnabled(true);
        (screen.*off)->setEnabled(false);
    }

    void Press(TButton button) { Click(&Screen(), (Screen().*button)->objectName()); }
    bool Enabled(TButton button) { return (Screen().*button)->isEnabled(); }

    TQuestions& Screen() const { return Q().Screen(); }
    TControlForm& Control() const { return Q().Control(); }
    int CurrentItem() const { return Q().Program().CurrentItem; }

    void TearDown() override {
        if (Q().F.Started())
            Q().F.Dialogs().ExpectNoMoreBoxes();
    }

    TQuestionScreenFixture& Q() const { return *FQ; }
    // A new program for the next case of a table.
    void Restart() {
        FQ->F.Dialogs().ExpectNoMoreBoxes();
        FQ = std::make_unique<TQuestionScreenFixture>();
    }

    std::unique_ptr<TQuestionScreenFixture> FQ = std::make_unique<TQuestionScreenFixture>();
};

const TButton NextMarked = &TQuestions::NextMarkedBtn;
const TButton PrevMarked = &TQuestions::PrevMarkedBtn;
const TButton NextIncomplete = &TQuestions::NextIncompleteBtn;
const TButton PrevIncomplete = &TQuestions::PrevIncompleteBtn;

} // namespace

TEST_F(BrowsingTest, StepsThroughTheListAndDisablesTheButtonAtItsEnd) {
    // Marked: 1, 2 and 4. Incomplete: 2, 3 and 5.
    Walk("MM.M.", {"A", "", "", "B", ""});

    struct TCase {
        const char* Name;
        TButton Own, Opposite;
        int From, To;
        bool OwnEnabled;
    };
    const QList<TCase> cases = {
        {"Next Marked", NextMarked, PrevMarked, 1, 2, true},
        {"Next Marked", NextMarked, PrevMarked, 2, 4, false},
        {"Next Marked", NextMarked, PrevMarked, 4, 4, false},
        {"Previous Marked", PrevMarked, NextMarked, 4, 2, true},
        {"Previous Marked", PrevMarked, NextMarked, 2, 1, false},
        // Three marked items: the other button stays enabled at the end.
        {"Previous Marked", PrevMarked, NextMarked, 1, 1, false},
        {"Next Incomplete", NextIncomplete, PrevIncomplete, 2, 3, true},
        {"Next Incomplete", NextIncomplete, PrevIncomplete, 3, 5, false},
        {"Prev Incomplete", PrevIncomplete, NextIncomplete, 5, 3, true},
        {"Prev Incomplete", PrevIncomplete, NextIncomplete, 2, 2, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 from %2").arg(c.Name).arg(c.From).toStdString());
        BrowseFrom(c.From, c.Own, c.Opposite);
        Press(c.Own);
        EXPECT_EQ(CurrentItem(), c.To);
        EXPECT_EQ(Screen().TzDbf1->RecNo(), c.To);
        EXPECT_EQ(Screen().Caption(), QStringLiteral("Item %1 of 5").arg(c.To));
        EXPECT_EQ(Screen().RichEdit6->Text(), QStringLiteral("Question %1?").arg(c.To));
        EXPECT_EQ(Enabled(c.Own), c.OwnEnabled);
        EXPECT_TRUE(Enabled(c.Opposite));
    }
    // Nothing on screen changed, so nothing recorded did either.
    EXPECT_EQ(Control().marked, QStringList({"0", "M", "M", "o", "M", "o"}));
    EXPECT_EQ(Control().userAnswers,
              QStringList({"0", "A    ", "     ", "     ", "B    ", "     "}));
}

TEST_F(BrowsingTest, ASingleItemEndsBothWays) {
    Walk("..M..", {"A", "B", "", "D", "A"});
    ASSERT_EQ(Screen().markedList->Items(), QStringList({"3"}));
    ASSERT_EQ(Screen().incompleteList->Items(), QStringList({"3"}));

    BrowseFrom(3, NextMarked, PrevMarked);
    Press(NextMarked);
    EXPECT_EQ(CurrentItem(), 3);
    EXPECT_FALSE(Enabled(NextMarked));
    EXPECT_TRUE(Enabled(PrevMarked));
    // Previous Marked on the only marked item disables both.
    Press(PrevMarked);
    EXPECT_EQ(CurrentItem(), 3);
    EXPECT_FALSE(Enabled(PrevMarked));
    EXPECT_FALSE(Enabled(NextMarked));

    // The incomplete pair has no such step: Next Incomplete stays enabled.
    BrowseFrom(3, NextIncomplete, PrevIncomplete);
    Press(NextIncomplete);
    EXPECT_FALSE(Enabled(NextIncomplete));
    EXPECT_TRUE(Enabled(PrevIncomplete));
    Press(PrevIncomplete);
    EXPECT_EQ(CurrentItem(), 3);
    EXPECT_FALSE(Enabled(PrevIncomplete));
    EXPECT_TRUE(Enabled(NextIncomplete));
}

TEST_F(BrowsingTest, RecordsTheItemLeftAndMovesOnFromItAsTheListsStood) {
    // Marked: 2 and 4. Incomplete: 2 and 5.
    Walk(".M.M.", {"A", "", "C", "B", ""});
    Control().Objective[2] = "Stale";
    const QStringList excerpts = Control().QuestionList;

    BrowseFrom(2, NextMarked, PrevMarked);
    Screen().MarkCheckBox->setChecked(false);
    Press(NextMarked);
    EXPECT_EQ(Control().marked.value(2), "o");
    EXPECT_EQ(CurrentItem(), 4);
    EXPECT_EQ(Screen().markedList->Items(), QStringList({"4"}));
    EXPECT_FALSE(Enabled(NextMarked));

    BrowseFrom(2, NextIncomplete, PrevIncomplete);
    Q().Answer("D");
    Press(NextIncomplete);
    EXPECT_EQ(Control().userAnswers.value(2), "D    ");
    EXPECT_EQ(Control().incompletes.value(2), "o");
    EXPECT_EQ(CurrentItem(), 5);
    EXPECT_EQ(Screen().incompleteList->Items(), QStringList({"5"}));

    // Browsing writes neither an objective nor an excerpt.
    EXPECT_EQ(Control().Objective.value(2), "Stale");
    EXPECT_EQ(Control().QuestionList, excerpts);
}

TEST_F(BrowsingTest, AnItemMissingFromTheListStaysAndIsShownAfresh) {
    struct TCase {
        QString Key, Answer;
        TCheckStyle Style;
        int Group;
        QString Checked;
    };
    // Item 3's record has two correct answers, so the move showed square boxes; the
    // recorded key decides now.
    const QList<TCase> cases = {
        {"", "C", csRound, 1, "..C.."},
        {"B", "C", csRound, 1, "..C.."},
        {"AC", "AC", csSquareCheck, 0, "A.C.."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Key.toStdString());
        Walk("M....", {"A", "", "", "", ""});
        Control().correctAnswers[3] = c.Key;
        Control().Objective[3] = "Stale";

        // Item 3 is neither marked nor in the marked list.
        BrowseFrom(3, NextMarked, PrevMarked);
        ASSERT_EQ(Screen().AnswerBox(0)->Style(), csSquareCheck);
        Q().Answer(c.Answer);
        Screen().MarkCheckBox->setChecked(true);
        Press(NextMarked);

        EXPECT_EQ(CurrentItem(), 3);
        EXPECT_EQ(Screen().TzDbf1->RecNo(), 3);
        EXPECT_EQ(Screen().Caption(), "Item 3 of 5");
        EXPECT_EQ(Control().marked.value(3), "M");
        EXPECT_EQ(Control().userAnswers.value(3), c.Answer.leftJustified(5, u' '));
        EXPECT_EQ(Control().Objective.value(3), "Routing") << "recorded as Item Review records";
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(Screen().AnswerBox(i)->Style(), c.Style) << "box " << i;
            EXPECT_EQ(Screen().AnswerBox(i)->GroupID(), c.Group) << "box " << i;
        }
        EXPECT_EQ(Q().Checked(), c.Checked);
        EXPECT_TRUE(Screen().MarkCheckBox->isChecked());
        EXPECT_TRUE(Screen().rsSuperCheck5->isVisibleTo(&Screen()));
        // The button keeps its state; the other one is enabled.
        EXPECT_TRUE(Enabled(NextMarked));
        EXPECT_TRUE(Enabled(PrevMarked));
        Restart();
    }
}
