// Enter and the arrow keys on the screens' first showings, in the three editions.
#include "aboutbox.h"
#include "disclaimer.h"
#include "driving.h"
#include "editions.h"
#include "programfixture.h"
#include "questions.h"
#include "startup.h"
#include "testpicker.h"

#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// One test installed; the edition's program started until its start screen is up.
TProgram& StartScreenUp(TProgramFixture& f, const QString& edition = QStringLiteral("Quillmont")) {
    f.WriteTest(f.ProgramFolder(), QStringLiteral("ev101.ini"), OneObjectiveSettings("First"));
    TProgram& program = f.Start({}, {}, EditionFactory(edition));
    f.FireSplash();
    EXPECT_TRUE(program.StartUp->Visible());
    return program;
}

class KeysTest : public ::testing::TestWithParam<const char*> {
protected:
    TProgram& StartScreenUp() { return ::StartScreenUp(F, QString::fromLatin1(GetParam())); }
    TProgramFixture F;
};

INSTANTIATE_TEST_SUITE_P(Editions, KeysTest, ::testing::Values("Quillmont", "Brisquet"));

// The start screen's default button is Next: Enter presses it on every showing, also when
// another button had the focus when the screen was left.
TEST_P(KeysTest, EnterPressesNextOnEveryShowingOfTheStartScreen) {
    TProgram& program = StartScreenUp();
    PressKey(program.StartUp, Qt::Key_Return);
    EXPECT_TRUE(program.Disclaimer->Visible());
    EXPECT_FALSE(program.StartUp->Visible());

    program.Disclaimer->Close(); // back to the start screen
    ASSERT_TRUE(program.StartUp->Visible());
    program.StartUp->Button1->setFocus(); // the user tabs to Help, then clicks Next
    Click(program.StartUp, QStringLiteral("NextBtn"));
    program.StartUp->Button1->setFocus();
    program.Disclaimer->Close();
    ASSERT_TRUE(program.StartUp->Visible());
    PressKey(program.StartUp, Qt::Key_Enter);
    EXPECT_TRUE(program.Disclaimer->Visible());
    EXPECT_TRUE(F.Launcher().Started.isEmpty()) << "the help viewer was started";
    EXPECT_TRUE(F.Launcher().Launched.isEmpty()) << "the help viewer was started";
    F.Dialogs().ExpectNoMoreBoxes();
}

// The options screen's default button is Start Test.
TEST(OptionsKeysTest, EnterOnTheOptionsScreenStartsTheTest) {
    TProgramFixture f;
    TProgram& program = StartScreenUp(f);
    Click(program.StartUp, QStringLiteral("NextBtn"));
    PressKey(program.Disclaimer, Qt::Key_Return);
    EXPECT_TRUE(program.Questions->Visible());
    EXPECT_FALSE(program.Disclaimer->Visible());
    f.Dialogs().ExpectNoMoreBoxes();
}

class PickerKeysTest : public ::testing::Test {
protected:
    TProgram& PickerUp() {
        F.WriteTest(F.ProgramFolder(), QStringLiteral("ev101.ini"), OneObjectiveSettings("First"));
        F.WriteTest(F.ProgramFolder(), QStringLiteral("ev102.ini"), OneObjectiveSettings("Second"));
        F.WriteTest(F.ProgramFolder(), QStringLiteral("ev103.ini"), OneObjectiveSettings("Third"));
        TProgram& program = F.Start();
        F.FireSplash();
        EXPECT_TRUE(program.TestPicker->Visible());
        return program;
    }
    TProgramFixture F;
};

// Nothing is chosen until the user chooses: Enter first does nothing, the first Down
// chooses the first test, and Enter then takes it.
TEST_F(PickerKeysTest, TheFirstDownChoosesTheFirstTestAndEnterTakesIt) {
    TProgram& program = PickerUp();
    QListWidget* list = program.TestPicker->ListBox1;
    PressKey(program.TestPicker, Qt::Key_Return);
    EXPECT_TRUE(program.TestPicker->Visible());
    ASSERT_EQ(program.TestPicker->focusWidget(), list);
    EXPECT_FALSE(list->currentIndex().isValid()) << "a focus frame on a test not chosen";

    PressKey(program.TestPicker, Qt::Key_Down);
    ASSERT_EQ(list->selectedItems().size(), 1);
    EXPECT_EQ(list->selectedItems().first()->text(), "First");
    EXPECT_EQ(list->currentRow(), 0);

    PressKey(program.TestPicker, Qt::Key_Return);
    EXPECT_FALSE(program.TestPicker->Visible());
    EXPECT_TRUE(program.StartUp->Visible());
    EXPECT_TRUE(program.Location.TestIniPath.endsWith(QLatin1String("/ev101.ini")));
}

// The about box's OK is its default button.
TEST(AboutKeysTest, EnterClosesTheAboutBox) {
    TProgramFixture f;
    TProgram& program = StartScreenUp(f);
    Click(program.StartUp, QStringLiteral("NextBtn"));
    Click(program.Disclaimer, QStringLiteral("NextBtn"));
    ASSERT_TRUE(program.Questions->Visible());
    program.Questions->About1->trigger();
    ASSERT_TRUE(program.AboutBox->Visible());
    PressKey(program.AboutBox, Qt::Key_Return);
    EXPECT_FALSE(program.AboutBox->Visible());
}

// The Practice start and disclaimer screens have no default button: Enter on their first
// showing presses nothing, although a button is first in the tab order.
TEST(PracticeKeysTest, EnterPressesNothingOnScreensWithoutADefaultButton) {
    TProgramFixture f;
    TProgram& program = StartScreenUp(f, QStringLiteral("Practice"));
    PressKey(program.StartUp, Qt::Key_Return);
    EXPECT_TRUE(program.StartUp->Visible());
    EXPECT_FALSE(program.Disclaimer->Visible());

    Click(program.StartUp, QStringLiteral("NextBtn"));
    ASSERT_TRUE(program.Disclaimer->Visible());
    PressKey(program.Disclaimer, Qt::Key_Return);
    EXPECT_TRUE(program.Disclaimer->Visible());
    EXPECT_FALSE(program.Questions->Visible());
    EXPECT_FALSE(program.StartUp->Visible());
    EXPECT_TRUE(f.Launcher().Started.isEmpty());
    EXPECT_TRUE(f.Launcher().Launched.isEmpty());
    EXPECT_FALSE(f.App().Terminating());
    f.Dialogs().ExpectNoMoreBoxes();
}

} // namespace
