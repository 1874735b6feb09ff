// The program's start and the start-up decision: which test the run is about.
#include "driving.h"
#include "errors.h"
#include "fixtures.h"
#include "programfixture.h"

#include "itemreview.h"
#include "questions.h"
#include "splash.h"
#include "startup.h"
#include "testpicker.h"
#include "timer.h"
#include "tzdbf.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace {

// Expected text of the box for a run that finds no usable settings file. The no-argument roads
// show it as a critical system box titled "Error", while the argument and registry roads show it
// as a plain box titled "Quillmont".
const QString MissingFiles =
    QStringLiteral("Required files cannot be found. Quitting application.");

// Builds the text of a minimal settings file. A null name leaves out the Test Name line, which is
// how tests make a nameless entry. An empty but non-null name would still write "Test Name="
// because the check is isNull rather than isEmpty. For example, Settings("Alpha") starts
// "[TestInfo]\nTest Name=Alpha\n" and then adds ten questions, 30 minutes, a pass mark of 700 and
// one objective.
QString Settings(const QString& testName) {
    QString text = QStringLiteral("[TestInfo]\n");
    if (!testName.isNull())
        text += QStringLiteral("Test Name=%1\n").arg(testName);
    return text + QStringLiteral("Number of Questions=10\nTime Limit=30\nPassing Score=700\n"
                                 "[Objectives]\nObjectiveCount=1\nObjective0=Objective 1\n");
}

// Reads the picker's rows top to bottom, so a comparison also checks their order.
QStringList ListedNames(const TTestPicker& picker) {
    QStringList names;
    for (int i = 0; i < picker.ListBox1->count(); ++i)
        names << picker.ListBox1->item(i)->text();
    return names;
}

// Each test gets one fresh program fixture. Tests that loop over cases build their own
// TProgramFixture for each case, so no state carries over between cases.
class StartUpTest : public ::testing::Test {
protected:
    // Writes a test into folder under iniName, with settings text from Settings(testName).
    void WriteTest(const QString& folder, const QString& iniName, const QString& testName) {
        F.WriteTest(folder, iniName, Settings(testName));
    }
    // Only the start screen of the program is up.
    void ExpectStartScreenAlone() {
        // Only the splash, start and picker screens are checked here; the other twelve screens are
        // not looked at.
        const TProgram& program = F.Program();
        EXPECT_FALSE(program.Splash->Visible());
        EXPECT_TRUE(program.StartUp->Visible());
        EXPECT_FALSE(program.TestPicker->Visible());
        // The splash timer must be stopped once the decision is taken.
        // OneSettingsFileShowsTheStartScreen relies on this when it expects a second FireSplash to
        // return false.
        EXPECT_FALSE(program.Splash->Timer1->Enabled());
        EXPECT_FALSE(F.App().Terminating());
    }
    // Expects exactly one critical system box with the missing-files text, the application ending,
    // the splash timer stopped and every screen hidden. The screen's object name is streamed so
    // that a failure names the screen that is still up.
    void ExpectEndAfterErrorBox() {
        F.Dialogs().ExpectBoxes({SystemBox("Error", MissingFiles, QMessageBox::Critical)});
        EXPECT_TRUE(F.App().Terminating());
        EXPECT_FALSE(F.Program().Splash->Timer1->Enabled());
        for (TForm* form : F.App().Forms())
            EXPECT_FALSE(form->Visible()) << form->objectName().toStdString();
    }
    // Checks only programs that were started, so any box a test expects must be taken with
    // ExpectBoxes before this runs, or the test fails here.
    void TearDown() override {
        if (F.Started())
            F.Dialogs().ExpectNoMoreBoxes();
    }

    TProgramFixture F;
};

TEST_F(StartUpTest, CreatesTheFifteenScreensInOrderWithTheSplashShown) {
    // The program is started without firing the splash timer, so the decision has not run and only
    // the splash is up.
    F.Start();
    QStringList names;
    for (TForm* form : F.App().Forms())
        names << form->objectName();
    // The fifteen object names in the order the application lists its forms, with AboutBox last.
    EXPECT_EQ(names, QStringList({"Splash", "StartUp", "Disclaimer", "Questions", "ItemReview",
                                  "ControlForm", "Results", "ObjectiveBreak", "BuildingTestDlg",
                                  "QSelector", "ExhibitWnd", "Notes", "MissedItemsWnd",
                                  "TestPicker", "AboutBox"}));
    EXPECT_EQ(F.App().Title(), "Quillmont");
    const TSplash& splash = *F.Program().Splash;
    EXPECT_TRUE(splash.Visible());
    EXPECT_EQ(splash.size(), QSize(257, 98));
    EXPECT_EQ(splash.Border(), TForm::TBorder::None);
    // The decision waits on this 4000 ms timer. The tests call FireSplash instead of waiting for
    // it.
    EXPECT_TRUE(splash.Timer1->Enabled());
    EXPECT_EQ(splash.Timer1->Interval(), 4000);
    // ExeFolder is set as soon as the program starts, before any decision.
    EXPECT_EQ(F.Program().Location.ExeFolder, F.ProgramFolder());
}

TEST_F(StartUpTest, OneSettingsFileShowsTheStartScreen) {
    // A single settings file in the program folder skips the picker.
    WriteTest(F.ProgramFolder(), "ev101.ini", "Alpha");
    const TProgram& program = F.Start();
    // ASSERT rather than EXPECT, because every later check needs the decision to have run.
    ASSERT_TRUE(F.FireSplash());

    ExpectStartScreenAlone();
    const TTestLocation& location = program.Location;
    EXPECT_EQ(location.TestFolder, F.ProgramFolder());
    EXPECT_EQ(location.TestFileName, "ev101.ini");
    // The paths are built as the folder, a slash and the file name. The table name swaps the .ini
    // ending for .dbf, so ev101.ini gives ev101.dbf.
    EXPECT_EQ(location.TestIniPath, F.ProgramFolder() + "/ev101.ini");
    EXPECT_EQ(location.TestDbfPath, F.ProgramFolder() + "/ev101.dbf");
    EXPECT_EQ(program.Settings.TestDbfName, "ev101.dbf");
    // The question table is pointed at the derived path.
    EXPECT_EQ(program.Questions->TzDbf1->FileName(), location.TestDbfPath);
    // The start screen's group box takes its title from the Test Name line.
    EXPECT_EQ(program.StartUp->GroupBox1->title(), "Alpha");
    // The decision runs once.
    EXPECT_FALSE(F.FireSplash());
}

TEST_F(StartUpTest, TableNameKeepsTheCaseOfTheSettingsFileName) {
    // Upper-case settings file name, to show how the table name is built from it.
    WriteTest(F.ProgramFolder(), "EV123.INI", "Upper");
    const TProgram& program = F.Start();
    F.FireSplash();
    ExpectStartScreenAlone();
    // Only the base name keeps its case: EV123.INI gives EV123.dbf, with the new ending in lower
    // case.
    EXPECT_EQ(program.Settings.TestDbfName, "EV123.dbf");
    EXPECT_EQ(program.Location.TestDbfPath, F.ProgramFolder() + "/EV123.dbf");
}

TEST_F(StartUpTest, SeveralSettingsFilesShowThePickerInNameOrder) {
    // Sorted without regard to case; a file without a name repeats the one above it.
    WriteTest(F.ProgramFolder(), "ev4.ini", "Delta");
    // No Test Name line, so this entry repeats the name above it in the sorted list.
    WriteTest(F.ProgramFolder(), "ev3.ini", QString());
    WriteTest(F.ProgramFolder(), "EV2.ini", "Beta");
    WriteTest(F.ProgramFolder(), "ev1.ini", QString());
    // Written with WriteIniText rather than WriteTest. It has a Test Name but must not be listed.
    WriteIniText(F.ProgramFolder() + "/other.ini", Settings("Not a test"));
    const TProgram& program = F.Start();
    F.FireSplash();

    const TTestPicker& picker = *program.TestPicker;
    EXPECT_TRUE(picker.Visible());
    EXPECT_FALSE(program.StartUp->Visible());
    EXPECT_FALSE(program.Splash->Visible());
    EXPECT_FALSE(program.Splash->Timer1->Enabled());
    EXPECT_EQ(picker.Caption(), "Quillmont");
    // Sorted without regard to case, the order is ev1, EV2, ev3, ev4. ev1 has no name and nothing
    // above it, so it lists as "". ev3 has no name either, so it repeats Beta from EV2.
    EXPECT_EQ(ListedNames(picker), QStringList({"", "Beta", "Beta", "Delta"}));

    // Row 1 is EV2.ini, the "Beta" entry.
    picker.ListBox1->setCurrentRow(1);
    Click(&picker, "BitBtn1");
    ExpectStartScreenAlone();
    EXPECT_EQ(program.Location.TestIniPath, F.ProgramFolder() + "/EV2.ini");
    EXPECT_EQ(program.Location.TestFileName, "EV2.ini");
    EXPECT_EQ(program.Settings.TestDbfName, "EV2.dbf");
    EXPECT_EQ(program.StartUp->GroupBox1->title(), "Beta");
    // The picker does not set the test folder.
    EXPECT_TRUE(program.Location.TestFolder.isEmpty());
}

TEST_F(StartUpTest, DoubleClickTakesTheTestAndNothingSelectedDoesNothing) {
    // Two tests, so the picker comes up and starts with no row chosen.
    WriteTest(F.ProgramFolder(), "ev1.ini", "Alpha");
    WriteTest(F.ProgramFolder(), "ev2.ini", "Beta");
    const TProgram& program = F.Start();
    F.FireSplash();
    TTestPicker& picker = *program.TestPicker;
    ASSERT_EQ(picker.ListBox1->count(), 2);

    // With nothing chosen, neither the OK button nor a direct call to the double-click handler
    // takes a test or closes the picker.
    Click(&picker, "BitBtn1");
    picker.ListBox1DblClick();
    EXPECT_TRUE(picker.Visible());
    EXPECT_FALSE(program.StartUp->Visible());
    EXPECT_TRUE(program.Location.TestIniPath.isEmpty());

    // A point 3 pixels above the bottom of the list. The assertion checks that two names do not
    // reach that far, so it lies in empty space.
    const QPoint belowTheNames(20, picker.ListBox1->viewport()->height() - 3);
    ASSERT_FALSE(picker.ListBox1->indexAt(belowTheNames).isValid());
    // A double-click in the empty area with nothing chosen leaves the picker up.
    QTest::mouseDClick(picker.ListBox1->viewport(), Qt::LeftButton, {}, belowTheNames);
    EXPECT_TRUE(picker.Visible());

    // A double-click's first press chooses the name.
    const QPoint firstName = picker.ListBox1->visualItemRect(picker.ListBox1->item(0)).center();
    // The click chooses the first row, so the double-click that follows takes ev1.ini.
    QTest::mouseClick(picker.ListBox1->viewport(), Qt::LeftButton, {}, firstName);
    QTest::mouseDClick(picker.ListBox1->viewport(), Qt::LeftButton, {}, firstName);
    ExpectStartScreenAlone();
    EXPECT_EQ(program.Location.TestIniPath, F.ProgramFolder() + "/ev1.ini");
}

// As with the old list box, a click below the names keeps the choice and a double-click
// anywhere in the list takes it.
TEST_F(StartUpTest, DoubleClickBelowTheNamesTakesTheChosenTest) {
    WriteTest(F.ProgramFolder(), "ev1.ini", "Alpha");
    WriteTest(F.ProgramFolder(), "ev2.ini", "Beta");
    const TProgram& program = F.Start();
    F.FireSplash();
    TTestPicker& picker = *program.TestPicker;
    QWidget* names = picker.ListBox1->viewport();
    // Same empty-space point as in the test above, checked again by the assertion below.
    const QPoint belowTheNames(20, names->height() - 3);
    ASSERT_FALSE(picker.ListBox1->indexAt(belowTheNames).isValid());

    // Chooses row 1, the ev2.ini entry.
    QTest::mouseClick(names, Qt::LeftButton, {},
                      picker.ListBox1->visualItemRect(picker.ListBox1->item(1)).center());
    // A click in empty space must not clear the choice: the row stays current and exactly one item
    // stays selected.
    QTest::mouseClick(names, Qt::LeftButton, {}, belowTheNames);
    EXPECT_EQ(picker.ListBox1->currentRow(), 1);
    EXPECT_EQ(picker.ListBox1->selectedItems().size(), 1);
    // A Ctrl+click on the chosen name does not unchoose it either.
    QTest::mouseClick(names, Qt::LeftButton, Qt::ControlModifier,
                      picker.ListBox1->visualItemRect(picker.ListBox1->item(1)).center());
    EXPECT_EQ(picker.ListBox1->selectedItems().size(), 1);
    // The double-click lands in empty space yet takes the chosen row 1.
    QTest::mouseDClick(names, Qt::LeftButton, {}, belowTheNames);
    ExpectStartScreenAlone();
    EXPECT_EQ(program.Location.TestIniPath, F.ProgramFolder() + "/ev2.ini");
}

TEST_F(StartUpTest, ClosingThePickerEndsTheProgram) {
    WriteTest(F.ProgramFolder(), "ev1.ini", "Alpha");
    WriteTest(F.ProgramFolder(), "ev2.ini", "Beta");
    const TProgram& program = F.Start();
    F.FireSplash();
    // Closing the picker without choosing ends the program. No box is expected, so TearDown would
    // fail on any box shown.
    program.TestPicker->close();
    EXPECT_TRUE(F.App().Terminating());
}

TEST_F(StartUpTest, NoSettingsFileEndsTheProgramAfterTheErrorBox) {
    // No settings file at all in the program folder.
    F.Start();
    F.FireSplash();
    ExpectEndAfterErrorBox();
}

// A settings file that is no ordinary file is a missing one, whatever it is: the same box as
// for a missing file on each road, and beside an installed test it is not listed.
TEST_F(StartUpTest, SettingsFileThatIsNoOrdinaryFileCountsAsMissing) {
    // Alone means the odd file is the only test and no argument is given. Named means it is passed
    // as the argument. BesideAnother means ev2.ini is a normal test next to it.
    enum class TRoad { Alone, Named, BesideAnother };
    // Each entry turns the settings path into something other than a regular file. "missing"
    // leaves the path empty after the removal below.
    const struct {
        const char* Kind;
        std::function<void(const QString&)> Make;
    } kinds[] = {
        {"missing", [](const QString&) {}},
        {"link to /dev/zero", [](const QString& p) { ASSERT_TRUE(QFile::link("/dev/zero", p)); }},
        {"link to /dev/null", [](const QString& p) { ASSERT_TRUE(QFile::link("/dev/null", p)); }},
        {"named pipe", [](const QString& p) { MakeFifo(p); }},
        {"link to a named pipe",
         [](const QString& p) {
             MakeFifo(p + ".pipe");
             ASSERT_TRUE(QFile::link(p + ".pipe", p));
         }},
        {"folder", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); }},
        {"socket", [](const QString& p) { MakeSocket(p); }},
    };
    for (const auto& kind : kinds)
        for (TRoad road : {TRoad::Alone, TRoad::Named, TRoad::BesideAnother}) {
            SCOPED_TRACE(testing::Message() << kind.Kind << ", road " << int(road));
            TProgramFixture fixture;
            // A normal test is written first, and its settings file is then removed so that Make
            // can put the odd entry at the same path.
            fixture.WriteTest(fixture.ProgramFolder(), "ev101.ini", Settings("Odd"));
            const QString ini = fixture.ProgramFolder() + "/ev101.ini";
            ASSERT_TRUE(QFile::remove(ini));
            kind.Make(ini);
            if (road == TRoad::BesideAnother)
                fixture.WriteTest(fixture.ProgramFolder(), "ev2.ini", Settings("Plain"));
            const TProgram& program =
                fixture.Start(road == TRoad::Named ? QStringList{"ev101.ini"} : QStringList{});
            {
                // The watchdog is held only around FireSplash. Opening a named pipe for reading
                // blocks while no writer exists, and reading /dev/zero never reaches end of file,
                // so a hang here would otherwise stall the test run.
                TWatchdog watchdog("starting on a settings file that is no ordinary file");
                fixture.FireSplash();
            }
            switch (road) {
            case TRoad::Alone:
                // With no other test, the odd file is treated as missing: one critical box, then
                // the program ends.
                fixture.Dialogs().ExpectBoxes(
                    {SystemBox("Error", MissingFiles, QMessageBox::Critical)});
                EXPECT_TRUE(fixture.App().Terminating());
                break;
            case TRoad::Named: {
                // The number of boxes after the first is not fixed. The checks are that the first
                // is the plain missing-files box left open for the user, and that every later box
                // was closed at once.
                const QList<TShownBox> boxes = fixture.Dialogs().Boxes();
                ASSERT_FALSE(boxes.isEmpty());
                EXPECT_EQ(boxes.first(), PlainBox("Quillmont", MissingFiles));
                EXPECT_FALSE(boxes.first().ClosedAtOnce);
                for (qsizetype i = 1; i < boxes.size(); ++i)
                    EXPECT_TRUE(boxes[i].ClosedAtOnce) << i;
                EXPECT_TRUE(fixture.App().Terminating());
                // Takes the boxes just read, so TearDown sees none left over.
                fixture.Dialogs().ExpectBoxes(boxes);
                break;
            }
            case TRoad::BesideAnother:
                // The odd file is skipped, so ev2.ini is the only test. The start screen comes up
                // with its name and no picker is shown.
                fixture.Dialogs().ExpectNoMoreBoxes();
                EXPECT_FALSE(program.TestPicker->Visible());
                EXPECT_TRUE(program.StartUp->Visible());
                EXPECT_EQ(program.StartUp->GroupBox1->title(), "Plain");
                break;
            }
        }
}

TEST_F(StartUpTest, ShortFirstArgumentEndsTheProgramAfterTheErrorBox) {
    // Too short to name a settings file, even with a test installed.
    for (const QString& argument : {QString("ev1"), QString("x"), QString()}) {
        SCOPED_TRACE(argument.toStdString());
        TProgramFixture fixture;
        // An installed test does not rescue a short argument: the argument road is taken and
        // fails, with no fallback to the folder.
        fixture.WriteTest(fixture.ProgramFolder(), "ev101.ini", Settings("Alpha"));
        fixture.Start({argument});
        fixture.FireSplash();
        // A short argument gives the critical "Error" system box, not the plain box that a named
        // but missing file gives.
        fixture.Dialogs().ExpectBoxes({SystemBox("Error", MissingFiles, QMessageBox::Critical)});
        EXPECT_TRUE(fixture.App().Terminating());
        EXPECT_FALSE(fixture.Program().StartUp->Visible());
        EXPECT_FALSE(fixture.Program().Splash->Timer1->Enabled());
    }
}

TEST_F(StartUpTest, ArgumentWithoutRegistryKeyNamesAFileInTheLaunchFolder) {
    // The argument wins over the installed tests.
    WriteTest(F.ProgramFolder(), "ev1.ini", "Alpha");
    WriteTest(F.ProgramFolder(), "ev2.ini", "Beta");
    WriteTest(F.ProgramFolder(), "ev123.ini", "Named");
    // Registry text in .reg format with CRLF line ends. Only a Book key is given, with no Database
    // key.
    F.WriteRegistry("[HKEY_CURRENT_USER\\Software\\Examvale\\Book\\ev123]\r\n"
                    "\"Path\"=\"/books/ev123.pdf\"\r\n");
    // ev1.ini and ev2.ini would show the picker if the argument were not used.
    const TProgram& program = F.Start({"ev123.ini", "3"});
    F.FireSplash();

    ExpectStartScreenAlone();
    const TTestLocation& location = program.Location;
    // The key is the argument without its .ini ending.
    EXPECT_EQ(location.TestKey, "ev123");
    EXPECT_EQ(location.TestFolder, F.ProgramFolder());
    EXPECT_EQ(location.TestIniPath, F.ProgramFolder() + "/ev123.ini");
    EXPECT_EQ(location.TestDbfPath, F.ProgramFolder() + "/ev123.dbf");
    EXPECT_EQ(program.Settings.TestDbfName, "ev123.dbf");
    // The book key counts only beside a database key.
    EXPECT_TRUE(location.RegBookPath.isEmpty());
    EXPECT_TRUE(location.RegDatabasePath.isEmpty());
    EXPECT_EQ(program.StartUp->GroupBox1->title(), "Named");
}

TEST_F(StartUpTest, RegisteredTestIsFoundThroughTheRegistry) {
    // The table and its settings file live outside the program folder. Only the registry leads to
    // them.
    const QString table = F.OtherFolder() + "/ev123.dbf";
    WriteTest(F.OtherFolder(), "ev123.ini", "Registered");
    WriteTest(F.ProgramFolder(), "ev1.ini", "Alpha");
    // The Database key's Path names the table itself. The Book key sits beside it this time, so it
    // is used.
    F.WriteRegistry("[HKEY_CURRENT_USER\\Software\\Examvale\\Database\\ev123]\r\n"
                    "\"Path\"=\"" +
                    table +
                    "\"\r\n\r\n"
                    "[HKEY_CURRENT_USER\\Software\\Examvale\\Book\\ev123]\r\n"
                    "\"Path\"=\"/books/ev123.pdf\"\r\n");
    const TProgram& program = F.Start({"ev123.ini"});
    F.FireSplash();

    ExpectStartScreenAlone();
    const TTestLocation& location = program.Location;
    EXPECT_EQ(location.TestKey, "ev123");
    EXPECT_EQ(location.RegDatabasePath, table);
    EXPECT_EQ(location.RegBookPath, "/books/ev123.pdf");
    // The settings file is looked for in the table's folder, not the program folder.
    EXPECT_EQ(location.TestIniPath, F.OtherFolder() + "/ev123.ini");
    EXPECT_EQ(location.TestDbfPath, table);
    // On this road the table name is the full registry path, whereas the folder roads store a bare
    // file name.
    EXPECT_EQ(program.Settings.TestDbfName, table);
    // TestFolder stays empty on the registry road.
    EXPECT_TRUE(location.TestFolder.isEmpty());
    EXPECT_TRUE(program.Questions->TzDbf1->Active());
    EXPECT_EQ(program.Questions->TzDbf1->FileName(), table);
    // The book path reaches the settings.
    EXPECT_EQ(program.Settings.BookFile, "/books/ev123.pdf");
    EXPECT_EQ(program.StartUp->GroupBox1->title(), "Registered");
}

TEST_F(StartUpTest, RegisteredTestWithoutItsFilesEndsAtTheStartScreen) {
    // A database key without a path, and one naming a table that is not there.
    for (const QString& value : {QString(), QString("\"Path\"=\"/nowhere/ev123.dbf\"\r\n")}) {
        SCOPED_TRACE(value.toStdString());
        TProgramFixture fixture;
        fixture.WriteRegistry("[HKEY_CURRENT_USER\\Software\\Examvale\\Database\\ev123]\r\n" +
                              value);
        fixture.Start({"ev123.ini"});
        fixture.FireSplash();
        const QList<TShownBox> boxes = fixture.Dialogs().Boxes();
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_EQ(boxes.first(), PlainBox("Quillmont", MissingFiles));
        // The first box waits for the user, and any later ones must have closed at once.
        EXPECT_FALSE(boxes.first().ClosedAtOnce);
        for (qsizetype i = 1; i < boxes.size(); ++i)
            EXPECT_TRUE(boxes[i].ClosedAtOnce);
        EXPECT_TRUE(fixture.App().Terminating());
        EXPECT_FALSE(fixture.Program().Splash->Timer1->Enabled());
        // Takes the boxes just read so that TearDown passes.
        fixture.Dialogs().ExpectBoxes(boxes);
    }
}

TEST_F(StartUpTest, RegisteredTableThatIsNoOrdinaryFileEndsAtTheStartScreenAtOnce) {
    // A named pipe would keep the table's open waiting for ever, before any window is up.
    for (const char* kind : {"pipe", "device"}) {
        SCOPED_TRACE(kind);
        TProgramFixture fixture;
        fixture.WriteTest(fixture.OtherFolder(), "ev123.ini", Settings("Registered"), -1);
        const QString table = fixture.OtherFolder() + "/ev123.dbf";
        // A pipe is made in place with MakeFifo, and a device through a link to /dev/zero.
        if (QString(kind) == "pipe")
            MakeFifo(table);
        else
            ASSERT_TRUE(QFile::link("/dev/zero", table));
        fixture.WriteRegistry("[HKEY_CURRENT_USER\\Software\\Examvale\\Database\\ev123]\r\n"
                              "\"Path\"=\"" +
                              table + "\"\r\n");
        fixture.Start({"ev123.ini"});
        {
            // Guards against the hang described above. The test must fail rather than stall.
            TWatchdog watchdog("starting on a registered table that is no ordinary file");
            fixture.FireSplash();
        }
        const QList<TShownBox> boxes = fixture.Dialogs().Boxes();
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_EQ(boxes.first(), PlainBox("Quillmont", MissingFiles));
        EXPECT_TRUE(fixture.App().Terminating());
        // The question table must not be left open on the odd file.
        EXPECT_FALSE(fixture.Program().Questions->TzDbf1->Active());
        fixture.Dialogs().ExpectBoxes(boxes);
    }
}

// Launched from a folder other than the program folder, the count and the list agree.
TEST_F(StartUpTest, LaunchFolderWithoutTestsFallsBackToTheProgramFolder) {
    WriteTest(F.ProgramFolder(), "ev101.ini", "Alpha");
    // Launched from OtherFolder, which holds no test.
    const TProgram& program = F.Start({}, F.OtherFolder());
    F.FireSplash();
    ExpectStartScreenAlone();
    // The single test found in the program folder sets TestFolder there.
    EXPECT_EQ(program.Location.TestFolder, F.ProgramFolder());
    EXPECT_EQ(program.Location.TestIniPath, F.ProgramFolder() + "/ev101.ini");
}

TEST_F(StartUpTest, LaunchFolderWithOneTestIsUsed) {
    WriteTest(F.ProgramFolder(), "ev1.ini", "Alpha");
    WriteTest(F.ProgramFolder(), "ev2.ini", "Beta");
    // The launch folder's single test is used although the program folder holds two, which would
    // have shown the picker.
    WriteTest(F.OtherFolder(), "ev7.ini", "Launch");
    const TProgram& program = F.Start({}, F.OtherFolder());
    F.FireSplash();
    ExpectStartScreenAlone();
    EXPECT_EQ(program.Location.TestFolder, F.OtherFolder());
    EXPECT_EQ(program.StartUp->GroupBox1->title(), "Launch");
}

TEST_F(StartUpTest, PickerListsTheLaunchFolderItCounted) {
    WriteTest(F.ProgramFolder(), "ev1.ini", "Program test");
    WriteTest(F.OtherFolder(), "ev5.ini", "Launch one");
    WriteTest(F.OtherFolder(), "ev6.ini", "Launch two");
    // Two tests in the launch folder and one in the program folder. Only the launch folder's two
    // are listed.
    const TProgram& program = F.Start({}, F.OtherFolder());
    F.FireSplash();
    const TTestPicker& picker = *program.TestPicker;
    ASSERT_TRUE(picker.Visible());
    EXPECT_EQ(ListedNames(picker), QStringList({"Launch one", "Launch two"}));

    // Row 1 is ev6.ini, so the chosen path must point into the launch folder, not the program
    // folder.
    picker.ListBox1->setCurrentRow(1);
    Click(&picker, "BitBtn1");
    ExpectStartScreenAlone();
    EXPECT_EQ(program.Location.TestIniPath, F.OtherFolder() + "/ev6.ini");
}

TEST_F(StartUpTest, PickerListsTheProgramFolderWhenTheLaunchFolderHasNoTest) {
    WriteTest(F.ProgramFolder(), "ev1.ini", "Alpha");
    WriteTest(F.ProgramFolder(), "ev2.ini", "Beta");
    // The launch folder is empty, so the picker lists the program folder's tests.
    const TProgram& program = F.Start({}, F.OtherFolder());
    F.FireSplash();
    EXPECT_EQ(ListedNames(*program.TestPicker), QStringList({"Alpha", "Beta"}));
}

TEST_F(StartUpTest, NoTestInEitherFolderEndsTheProgram) {
    // Neither the launch folder nor the program folder holds a test.
    F.Start({}, F.OtherFolder());
    F.FireSplash();
    ExpectEndAfterErrorBox();
}

TEST_F(StartUpTest, UnregisteredArgumentFromElsewhereFindsTheProgramFolderTest) {
    // Says where ev9.ini is written and which folder the run is expected to use. The launch folder
    // wins whenever it has the file. For example, {false, true, true} has the file only in the
    // program folder, so the program folder is expected.
    struct TCase {
        bool InLaunchFolder, InProgramFolder;
        bool ExpectProgramFolder;
    };
    for (const TCase& c :
         {TCase{true, true, false}, TCase{false, true, true}, TCase{true, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.InLaunchFolder << c.InProgramFolder);
        TProgramFixture fixture;
        if (c.InLaunchFolder)
            fixture.WriteTest(fixture.OtherFolder(), "ev9.ini", Settings("Launch"));
        if (c.InProgramFolder)
            fixture.WriteTest(fixture.ProgramFolder(), "ev9.ini", Settings("Program"));
        // ev9.ini has no registry key, so it is looked for by folder starting from the launch
        // folder.
        const TProgram& program = fixture.Start({"ev9.ini"}, fixture.OtherFolder());
        fixture.FireSplash();
        const QString folder =
            c.ExpectProgramFolder ? fixture.ProgramFolder() : fixture.OtherFolder();
        EXPECT_EQ(program.Location.TestFolder, folder);
        EXPECT_EQ(program.Location.TestIniPath, folder + "/ev9.ini");
        EXPECT_TRUE(program.StartUp->Visible());
        // Each case's fixture is checked here, because TearDown sees only F.
        fixture.Dialogs().ExpectNoMoreBoxes();
    }
}

TEST_F(StartUpTest, UnreadableQuestionTableEndsTheProgramAfterItsMessage) {
    // Only the settings file is written, so the table can be filled with bytes that are not a
    // table.
    WriteIniText(F.ProgramFolder() + "/ev101.ini", Settings("Broken"));
    QFile table(F.ProgramFolder() + "/ev101.dbf");
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write("not a table");
    table.close();
    F.Start();
    F.FireSplash();

    const QList<TShownBox> boxes = F.Dialogs().Boxes();
    // Exactly one box is expected. Its caption and icon are checked, but not its text.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first().Caption, "Quillmont");
    EXPECT_EQ(boxes.first().Icon, QMessageBox::Critical);
    EXPECT_TRUE(F.App().Terminating());
    EXPECT_FALSE(F.Program().Splash->Timer1->Enabled());
    F.Dialogs().ExpectBoxes(boxes);
}

// Where an error is raised on the way to the first screen.
enum class TFailingStep { CreatingScreens, PickerShow, StartScreenShow };

// A program whose screens raise an error at one step of the start.
class TFailingProgram : public TProgram {
public:
    // Keeps the step at which to fail and the call that raises the error. Every other step is left
    // to TProgram.
    TFailingProgram(TApplication& app, TFailingStep step, std::function<void()> raise)
        : TProgram(app), FStep(step), FRaise(std::move(raise)) {}

protected:
    // Wraps any screen type and replaces its FormShow with the raising call, so the error comes
    // out when that screen is shown.
    template <typename TBase> class TFailingScreen : public TBase {
    public:
        TFailingScreen(TProgram& program, std::function<void()> raise)
            : TBase(program), FRaise(std::move(raise)) {}
        void FormShow() override { FRaise(); }

    private:
        std::function<void()> FRaise;
    };

    // Only the StartScreenShow step gets a failing start screen. Any other step builds the usual
    // one.
    TStartUp* CreateStartUp() override {
        if (FStep == TFailingStep::StartScreenShow)
            return new TFailingScreen<TStartUp>(*this, FRaise);
        return TProgram::CreateStartUp();
    }
    // Only the PickerShow step gets a failing picker.
    TTestPicker* CreateTestPicker() override {
        if (FStep == TFailingStep::PickerShow)
            return new TFailingScreen<TTestPicker>(*this, FRaise);
        return TProgram::CreateTestPicker();
    }
    // Raises before the about box is built. That box is last in the list of forms, so the failure
    // happens while the screens are being created.
    TAboutBox* CreateAboutBox() override {
        if (FStep == TFailingStep::CreatingScreens)
            FRaise();
        return TProgram::CreateAboutBox();
    }

private:
    TFailingStep FStep;
    std::function<void()> FRaise;
};

// Whatever escapes the start is shown once and ends the program: with no screen up, going
// on would leave a program running that nobody can see.
TEST(StartUpFailureTest, AnyErrorOnTheWayToTheFirstScreenIsShownOnceAndEndsTheProgram) {
    // OneTest has one installed test. PickerOk has two tests, with the picker confirmed. Argument
    // names ev1.ini. Registry finds ev1.ini through a Database key.
    enum class TRoad { OneTest, PickerOk, Argument, Registry };
    struct TCase {
        const char* Name;
        TFailingStep Step;
        TRoad Road;
        std::function<void()> Raise;
        QString Message;
    };
    // The expected message is built from what was thrown. bad_alloc gives "Out of memory.", a
    // std::exception gives its what() text such as "vector too long", the int 42 gives "Unknown
    // error", and EIniError gives its own text.
    const QList<TCase> cases = {
        {"out of memory on the start screen", TFailingStep::StartScreenShow, TRoad::OneTest,
         [] { throw std::bad_alloc(); }, "Out of memory."},
        {"library error after the picker", TFailingStep::StartScreenShow, TRoad::PickerOk,
         [] { throw std::runtime_error("vector too long"); }, "vector too long"},
        {"unknown error on the argument road", TFailingStep::StartScreenShow, TRoad::Argument,
         [] { throw 42; }, "Unknown error"},
        {"platform error on the registry road", TFailingStep::StartScreenShow, TRoad::Registry,
         [] { throw EIniError("settings damaged"); }, "settings damaged"},
        {"out of memory filling the picker", TFailingStep::PickerShow, TRoad::PickerOk,
         [] { throw std::bad_alloc(); }, "Out of memory."},
        {"out of memory creating the screens", TFailingStep::CreatingScreens, TRoad::OneTest,
         [] { throw std::bad_alloc(); }, "Out of memory."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TProgramFixture fixture;
        QStringList arguments;
        fixture.WriteTest(fixture.ProgramFolder(), "ev1.ini", Settings("Alpha"));
        if (c.Road == TRoad::PickerOk)
            fixture.WriteTest(fixture.ProgramFolder(), "ev2.ini", Settings("Beta"));
        if (c.Road == TRoad::Argument)
            arguments << "ev1.ini";
        if (c.Road == TRoad::Registry) {
            fixture.WriteRegistry("[HKEY_CURRENT_USER\\Software\\Examvale\\Database\\ev1]\r\n"
                                  "\"Path\"=\"" +
                                  fixture.ProgramFolder() + "/ev1.dbf\"\r\n");
            arguments << "ev1.ini";
        }
        // The factory builds a program that fails at c.Step. It captures c by reference, which
        // stays valid because the program lives only for this pass of the loop.
        TProgram& program = fixture.Start(arguments, {}, [&c](TApplication& app) {
            return std::make_unique<TFailingProgram>(app, c.Step, c.Raise);
        });
        // A CreatingScreens failure comes out of Start itself, so there is no splash left to fire.
        if (c.Step != TFailingStep::CreatingScreens) {
            // Before the splash fires nothing has failed yet, and the program must still be
            // running.
            EXPECT_FALSE(fixture.App().Terminating());
            fixture.FireSplash();
            // When the failure is on the start screen, the picker must come up and a row must be
            // taken before that screen is shown and raises.
            if (c.Road == TRoad::PickerOk && c.Step != TFailingStep::PickerShow) {
                ASSERT_TRUE(program.TestPicker->Visible());
                program.TestPicker->ListBox1->setCurrentRow(0);
                Click(program.TestPicker, "BitBtn1");
            }
            // The decision is not taken again.
            EXPECT_FALSE(fixture.FireSplash());
        }
        // Exactly one error box with the application title and the expected message, whatever the
        // step or the road.
        fixture.Dialogs().ExpectBoxes({ErrorBox("Quillmont", c.Message)});
        EXPECT_TRUE(fixture.App().Terminating());
        for (TForm* form : fixture.App().Forms())
            EXPECT_FALSE(form->Visible()) << form->objectName().toStdString();
    }
}

} // namespace
