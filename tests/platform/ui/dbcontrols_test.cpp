/*
 * Tests how data-aware edit, text, memo and check box controls, bound by field name to a TTzDbf
 * table, show the table's current record. The fixture writes a three-record table file, points the
 * table at it and binds four controls that are children of one parent widget. Shown() reads all
 * four controls as strings, so a test can compare them in one step or log them from a DataChange
 * handler. The tests pin down when the controls refresh relative to DataChange, how hidden widgets
 * catch up when shown, how field names and check values match, and the error raised once for a
 * field that the table lacks.
 */
#include "dbcontrols.h"
#include "errors.h"
#include "fixtures.h"
#include "tablewriter.h"
#include "testapp.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Three questions: objective, question text, answer A (memo) and its key.
class DataControlsTest : public ::testing::Test {
protected:
    // The fields are declared in upper case but bound below in other cases ("objective",
    // "answera"), so every test depends on field lookup ignoring case.
    DataControlsTest() {
        TDbfTableSpec spec;
        spec.Fields = {
            {"OBJECTIVE", 'C', 12}, {"QUESTION", 'C', 40}, {"ANSWERA", 'M'}, {"CHECKA", 'L'}};
        // The second record has an empty memo and a false flag; the third stores its flag as
        // lower-case "t", which the tests expect to show as checked.
        spec.Records = {{{"Networking", "What is a hub?", "A repeater\r\nwith ports", "T"}},
                        {{"Security", "What is a worm?", "", "F"}},
                        {{"Networking", "What is a bridge?", "A filter", "t"}}};
        WriteDbf(Folder.File("ev1.dbf"), spec);
        Table.SetFileName(Folder.File("ev1.dbf"));

        Objective = new TDBEdit(&Screen);
        Question = new TDBText(&Screen);
        Answer = new TDBMemo(&Screen);
        Key = new TDBCheckBox(&Screen);
        Objective->SetDataSource(&Table, "objective");
        Question->SetDataSource(&Table, "QUESTION");
        Answer->SetDataSource(&Table, "answera");
        Key->SetDataSource(&Table, "checka");
    }

    // These are the controls' own accessors; the hidden-widget test reads the Qt widget underneath
    // through QLineEdit::text and toPlainText to tell the two apart.
    QStringList Shown() const {
        return {Objective->text(), Question->text(), Answer->Text(),
                Key->isChecked() ? "checked" : "unchecked"};
    }

    // Members are destroyed in reverse order, so Screen goes first and takes its child controls
    // with it while the table they point to still exists.
    TTempFolder Folder;
    TTzDbf Table;
    QWidget Screen;
    TDBEdit* Objective;
    TDBText* Question;
    TDBMemo* Answer;
    TDBCheckBox* Key;
};

TEST_F(DataControlsTest, ClosedTableShowsNothing) {
    EXPECT_EQ(Shown(), (QStringList{"", "", "", "unchecked"}));
}

// Five moves give five log entries, including Go(3) on the record that is already current. Each
// entry already shows the new record, so the controls are refilled before DataChange handlers run.
TEST_F(DataControlsTest, EveryMoveRefreshesTheControlsBeforeTheDataChange) {
    QList<QStringList> seen;
    QObject::connect(&Table, &TTzDbf::DataChange, [&] { seen << Shown(); });
    Table.Open();
    Table.GoTop();
    Table.Next();
    Table.Next();
    Table.Go(3); // the record that is already current
    Table.Go(1);
    const QStringList first{"Networking", "What is a hub?", "A repeater\r\nwith ports", "checked"};
    const QStringList third{"Networking", "What is a bridge?", "A filter", "checked"};
    EXPECT_EQ(seen,
              (QList<QStringList>{
                  first, {"Security", "What is a worm?", "", "unchecked"}, third, third, first}));
}

// Each GoTop fills the memo again and emits Changed even when its text has not changed, and
// Changed always comes before that move's DataChange.
TEST_F(DataControlsTest, MemoReportsEveryFillBeforeTheDataChange) {
    QStringList events;
    QObject::connect(Answer, &TDBMemo::Changed, [&] { events << "changed " + Answer->Text(); });
    QObject::connect(&Table, &TTzDbf::DataChange, [&] { events << "data change"; });
    Table.Open();
    Table.GoTop();
    Table.GoTop();
    EXPECT_EQ(events, (QStringList{"changed A repeater\r\nwith ports", "data change",
                                   "changed A repeater\r\nwith ports", "data change"}));
}

// While the parent is hidden, the controls' accessors already hold the new record; the widget
// contents are read only after show(), once they have caught up.
TEST_F(DataControlsTest, HiddenEditsAndMemosCatchUpWhenShown) {
    Table.Open();
    Table.Go(3);
    EXPECT_EQ(Answer->Text(), "A filter");
    EXPECT_EQ(Objective->text(), "Networking");
    Screen.show();
    EXPECT_EQ(Answer->toPlainText(), "A filter");
    EXPECT_EQ(static_cast<QLineEdit*>(Objective)->text(), "Networking");
    Table.Go(2); // visible now: filled at once
    EXPECT_EQ(Answer->toPlainText(), "");
    EXPECT_EQ(static_cast<QLineEdit*>(Objective)->text(), "Security");
    Table.Go(1);
    // The field keeps CR LF, but the memo widget holds a single line feed between the two lines.
    EXPECT_EQ(Answer->toPlainText(), "A repeater\nwith ports");
}

// Text set by the program replaces what text() reports only until the next move refills it from
// the record, and show() then displays the record's value, not "typed".
TEST_F(DataControlsTest, TextSetByTheProgramOrTheUserIsWhatTheEditHolds) {
    Table.Open();
    Table.GoTop();
    Objective->setText("typed"); // hidden all the while
    EXPECT_EQ(Objective->text(), "typed");
    Table.GoTop();
    EXPECT_EQ(Objective->text(), "Networking");
    Screen.show();
    EXPECT_EQ(static_cast<QLineEdit*>(Objective)->text(), "Networking");
}

// With ValueChecked "TRUE", the first record's true flag shows as checked; with "yes", the same
// record shows unchecked. The new value takes effect only at the next move.
TEST_F(DataControlsTest, CheckBoxComparesWithValueCheckedIgnoringCase) {
    Key->ValueChecked = "TRUE";
    Table.Open();
    Table.GoTop();
    EXPECT_TRUE(Key->isChecked());
    Key->ValueChecked = "yes";
    Table.GoTop();
    EXPECT_FALSE(Key->isChecked());
}

// Binding to a field that the file lacks clears the control at once, even on a closed table. The
// first move then throws EDbfError, later moves do not throw, and the control stays empty.
TEST_F(DataControlsTest, UnknownFieldRaisesOnceThenShowsNothing) {
    TDBEdit chapter(&Screen);
    chapter.setText("left over");
    chapter.SetDataSource(&Table, "chapter");
    EXPECT_EQ(chapter.text(), "");
    Table.Open();
    try {
        Table.GoTop();
        ADD_FAILURE() << "no error for the unknown field";
    } catch (const EDbfError& e) {
        EXPECT_EQ(e.Message(), "Field 'chapter' not found");
    }
    EXPECT_NO_THROW(Table.Next());
    EXPECT_EQ(chapter.text(), "");
    // The other controls still follow the table after the error: the second record is shown.
    EXPECT_EQ(Objective->text(), "Security");
}

// A control finds its field by name once per table opened, and again when the table is
// opened on a file whose fields lie elsewhere or lack it.
TEST_F(DataControlsTest, ControlsFindTheirFieldsAgainInATableOpenedAnew) {
    Table.Open();
    Table.GoTop();
    EXPECT_EQ(Shown(),
              (QStringList{"Networking", "What is a hub?", "A repeater\r\nwith ports", "checked"}));

    // The second file holds the same fields in reverse order, so each control must look its field
    // up again rather than keep the position it found in the first file.
    TDbfTableSpec spec;
    spec.Fields = {
        {"CHECKA", 'L'}, {"ANSWERA", 'M'}, {"OBJECTIVE", 'C', 12}, {"QUESTION", 'C', 40}};
    spec.Records = {{{"F", "A gateway", "Routing", "What is a router?"}}};
    WriteDbf(Folder.File("ev2.dbf"), spec);
    Table.SetFileName(Folder.File("ev2.dbf"));
    Table.Open();
    Table.GoTop();
    EXPECT_EQ(Shown(), (QStringList{"Routing", "What is a router?", "A gateway", "unchecked"}));

    // Removing the last entry drops QUESTION, so this file lacks a field that a control is bound
    // to.
    spec.Fields.removeLast();
    spec.Records = {{{"T", "A hub", "Cabling"}}};
    WriteDbf(Folder.File("ev3.dbf"), spec);
    Table.SetFileName(Folder.File("ev3.dbf"));
    Table.Open();
    try {
        Table.GoTop();
        ADD_FAILURE() << "no error for the field the table lacks";
    } catch (const EDbfError& e) {
        EXPECT_EQ(e.Message(), "Field 'QUESTION' not found");
    }
    Table.Go(1); // the error ended the first move's refresh; this one reaches every control
    // The control bound to the missing field shows nothing, while the rest show the record.
    EXPECT_EQ(Shown(), (QStringList{"Cabling", "", "A hub", "checked"}));
}

// Rebinding a control to another, closed table empties it at once. Moves of the first table no
// longer reach it.
TEST_F(DataControlsTest, ControlsFollowTheTableThatIsBoundLast) {
    TTzDbf other;
    Table.Open();
    Table.GoTop();
    Objective->SetDataSource(&other, "objective"); // closed: empty
    EXPECT_EQ(Objective->text(), "");
    Table.Next();
    EXPECT_EQ(Objective->text(), "");
}

} // namespace
