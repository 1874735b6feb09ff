/*
 * Builds the start screen's fixed layout once, then, each time the screen is shown, fills it for
 * the test the splash or picker chose. Showing it checks that the settings file and question table
 * exist, reads the settings into the program-wide settings, and derives the pass percent, the time
 * left and the book file. It then opens the table and loads the logos. FormShow's steps must keep
 * their order: ResetTime needs the TimeLimit just read, and SetBookFile needs BookFileFormat and
 * CurrentFolder set before it. Next hands on to the disclaimer screen, while Exit, closing the
 * window or a missing file ask the program to end.
 */
#include "startup.h"

#include "disclaimer.h"
#include "errors.h"
#include "filelistbox.h"
#include "itemreview.h"
#include "numbers.h"
#include "paths.h"
#include "pictures.h"
#include "questions.h"
#include "stregini.h"
#include "textparts.h"
#include "tzdbf.h"

#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>

namespace {

const QColor Silver(192, 192, 192);

const QString DisclaimerText = QStringLiteral(
    "This practice examination is provided for information purposes only. Its publisher makes "
    "no warranty of any kind, express or implied, as to the accuracy or completeness of its "
    "content, and does not guarantee that performance on this practice examination corresponds "
    "to performance on an actual certification exam.\n\n"
    "No part of this examination may be reproduced or passed on, in any form or by any means, "
    "without the written permission of the publisher.");

// Each logo slot is 89 by 81 and top-left aligned, so a smaller picture sits in the slot's corner;
// the pictures arrive later, when FormShow loads the logos.
QLabel* MakeLogo(QWidget* parent, const QString& name, int left, int top) {
    auto* logo = MakeControl<QLabel>(parent, name, left, top, 89, 81);
    logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return logo;
}

} // namespace

// Only the parts that do not depend on the test are set here; the group box title, the logos and
// the time label are filled each time the screen is shown.
TStartUp::TStartUp(TProgram& program) : TScreen(program, QStringLiteral("StartUp")) {
    SetClientSize(629, 431);
    SetCaption(program.Literals.Title);
    SetBorder(TBorder::Single, true, true);
    SetMinimizesApplication(true);

    Image1 = MakeControl<QLabel>(this, QStringLiteral("Image1"), 8, 18, 350, 72);
    Image1->setPixmap(ProductPicture(program.Literals.Title, 350, 72));

    Panel1 = MakeControl<QFrame>(this, QStringLiteral("Panel1"), 362, 4, 259, 101);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Shape1 = MakeControl<QFrame>(Panel1, QStringLiteral("Shape1"), 5, 6, 249, 89);
    Shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { border: 2px solid white; }"));
    Image2 = MakeControl<QLabel>(Panel1, QStringLiteral("Image2"), 7, 8, 244, 84);
    Image2->setPixmap(PublisherLogo());

    GroupBox1 = MakeControl<QGroupBox>(this, QStringLiteral("GroupBox1"), 7, 116, 615, 300);
    QFont bold = GroupBox1->font();
    bold.setBold(true);
    GroupBox1->setFont(bold);
    // Explicitly not bold: a font that sets nothing would take the group box's bold.
    QFont plain = font();
    plain.setBold(false);

    GroupBox2 = MakeControl<QGroupBox>(GroupBox1, QStringLiteral("GroupBox2"), 12, 22, 591, 170);
    GroupBox2->setFont(plain);
    RichEdit1 = MakeControl<QTextEdit>(GroupBox2, QStringLiteral("RichEdit1"), 10, 14, 571, 148);
    RichEdit1->setFrameShape(QFrame::NoFrame);
    RichEdit1->setPlainText(DisclaimerText);
    // Disabled so the notice cannot be edited or selected. The palette below is set for the
    // Disabled group as well, so the box still shows black text on silver instead of greyed
    // colours.
    RichEdit1->setEnabled(false);
    QPalette silver = RichEdit1->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        silver.setColor(group, QPalette::Base, Silver);
        silver.setColor(group, QPalette::Text, Qt::black);
    }
    RichEdit1->setPalette(silver);

    Logo1 = MakeLogo(GroupBox1, QStringLiteral("Logo1"), 12, 206);
    Logo2 = MakeLogo(GroupBox1, QStringLiteral("Logo2"), 107, 206);
    Logo3 = MakeLogo(GroupBox1, QStringLiteral("Logo3"), 202, 206);

    Button1 = MakeControl<QPushButton>(GroupBox1, QStringLiteral("Button1"), 368, 262, 75, 25,
                                       QStringLiteral("&Help"));
    ExitBtn = MakeControl<QPushButton>(GroupBox1, QStringLiteral("ExitBtn"), 448, 262, 75, 25,
                                       QStringLiteral("E&xit"));
    NextBtn = MakeControl<QPushButton>(GroupBox1, QStringLiteral("NextBtn"), 528, 262, 75, 25,
                                       QStringLiteral("&Next"));
    for (QPushButton* button : {Button1, ExitBtn, NextBtn})
        button->setFont(plain);
    NextBtn->setDefault(true);
    SetDefaultButton(NextBtn);
    Bind(Button1, &QPushButton::clicked, [this] { Button1Click(); });
    Bind(ExitBtn, &QPushButton::clicked, [this] { ExitBtnClick(); });
    Bind(NextBtn, &QPushButton::clicked, [this] { NextBtnClick(); });

    // Read once, at construction: a later change of the current folder does not move it, and
    // FormShow builds CurrentFolder from it.
    DirectoryListBox1 = QDir::currentPath();
    FileListBox1 = std::make_unique<TFileListBox>(QStringLiteral("*.ini"));

    FormCreate();
}

TStartUp::~TStartUp() = default;

void TStartUp::FormCreate() {
    SetPlacement(TPlacement::AboveCentre);
}

// The missing-file checks do not stop the steps after them, so each step still runs with whatever
// values the settings hold.
void TStartUp::FormShow() {
    const TTestLocation& location = Program.Location;
    TTestSettings& settings = Program.Settings;
    if (!FileExists(location.TestIniPath))
        ReportMissingFiles();
    // This checks the file the question table was pointed at, whether it came from the settings
    // file's name or from the registry.
    if (!FileExists(Program.Questions->TzDbf1->FileName()))
        ReportMissingFiles();
    ReadTestSettings();
    SetPassPercent();
    GroupBox1->setTitle(settings.TestName);
    ShowReferencesButton();
    settings.CurrentFolder = DirectoryListBox1 + u'/';
    ResetTime();
    SetBookFile();
    OpenQuestionTable();
    LoadLogos();
}

void TStartUp::ReportMissingFiles() {
    // Once the end is under way the box returns at once, so the user sees it only once.
    App().MessageBox(QStringLiteral("Required files cannot be found. Quitting application."));
    App().Terminate();
}

void TStartUp::ReadTestSettings() {
    TTestLocation& location = Program.Location;
    TTestSettings& settings = Program.Settings;
    location.TestFileName = FileNamePart(location.TestIniPath);
    // Drops two leading and four trailing characters: "ev123.ini" gives "123", so exhibits are
    // looked for in "<settings folder>/EX123".
    const QString testId = WithoutEnds(location.TestFileName, 2, 4);
    settings.ExhibitFolder = DirectoryPart(location.TestIniPath) + QStringLiteral("/EX") + testId;

    // Each value keeps the one it had when the file does not give it.
    TStRegIni ini(location.TestIniPath);
    ini.SelectSection(QStringLiteral("TestInfo"));
    settings.TestName = ini.ReadText(QStringLiteral("Test Name"), settings.TestName);
    settings.NumberOfQuestions =
        ini.ReadNumber(QStringLiteral("Number of Questions"), settings.NumberOfQuestions);
    settings.TimeLimit = ini.ReadNumber(QStringLiteral("Time Limit"), settings.TimeLimit);
    settings.PassingScore = ini.ReadNumber(QStringLiteral("Passing Score"), settings.PassingScore);
    ini.SelectSection(QStringLiteral("Menu Options"));
    settings.WriteScores = ini.ReadNumber(QStringLiteral("Write Scores"), settings.WriteScores);
    settings.ShowLinks = ini.ReadNumber(QStringLiteral("Show Links"), settings.ShowLinks);
    settings.ShowChapter = ini.ReadNumber(QStringLiteral("Show Chapter"), settings.ShowChapter);
    settings.ShowReferences =
        ini.ReadNumber(QStringLiteral("Show References"), settings.ShowReferences);
    ini.SelectSection(QStringLiteral("BookFormat"));
    settings.BookFileFormat = ini.ReadText(QStringLiteral("Format"), settings.BookFileFormat);
}

void TStartUp::SetPassPercent() {
    TTestSettings& settings = Program.Settings;
    // PassingScore is scaled by a tenth and rounded half to even: 700 gives 70, and 72 gives 7.2,
    // which rounds to 7. A zero or negative score leaves PassPercent as it was.
    if (settings.PassingScore > 0)
        settings.PassPercent =
            static_cast<int>(RoundHalfEven(static_cast<long double>(settings.PassingScore) * 0.1L));
}

void TStartUp::ShowReferencesButton() {
    const TTestSettings& settings = Program.Settings;
    // The button shows only when the chapter or links value is exactly 1; ShowReferences plays no
    // part here.
    Program.Questions->ShowRefsBtn->setVisible(settings.ShowChapter == 1 ||
                                               settings.ShowLinks == 1);
}

void TStartUp::ResetTime() {
    TTestSettings& settings = Program.Settings;
    // Reset to the whole limit each time the screen shows, so a limit of 90 puts "Time Remaining:
    // 90 minutes" on the review screen.
    settings.MinutesLeft = settings.TimeLimit;
    Program.ItemReview->TimeLabel->setText(QStringLiteral("Time Remaining: ") +
                                           QString::number(settings.MinutesLeft) +
                                           QStringLiteral(" minutes"));
}

void TStartUp::SetBookFile() {
    TTestSettings& settings = Program.Settings;
    const TTestLocation& location = Program.Location;
    // A registered book path of two or more characters wins; an empty one falls through to a name
    // derived from the table.
    if (location.RegBookPath.size() >= 2) {
        settings.BookFile = location.RegBookPath;
        return;
    }
    // A registered table is named by its full path: the book sits beside it.
    const QString table = settings.TestDbfName.contains(u'/')
                              ? location.TestDbfPath
                              : settings.CurrentFolder + settings.TestDbfName;
    // Only "Acrobat" and "Help" set a book file, swapping the table's last three characters:
    // "/tests/ev123.dbf" gives "/tests/ev123.pdf". Any other format leaves BookFile unchanged.
    if (settings.BookFileFormat == QStringLiteral("Acrobat"))
        settings.BookFile = WithoutLast(table, 3) + QStringLiteral("pdf");
    else if (settings.BookFileFormat == QStringLiteral("Help"))
        settings.BookFile = WithoutLast(table, 3) + QStringLiteral("hlp");
}

void TStartUp::OpenQuestionTable() {
    // The return keeps Open from being tried on a file known to be missing; RecordCount is taken
    // only from a table that was opened.
    if (!FileExists(Program.Location.TestDbfPath)) {
        ReportMissingFiles();
        return;
    }
    TTzDbf* table = Program.Questions->TzDbf1;
    table->Open();
    Program.Settings.RecordCount = table->RecCount();
}

void TStartUp::LoadLogos() {
    // The program folder's logos.
    ::LoadLogos(FileListBox1->Directory(), Logo1, Logo2, Logo3);
}

// The screen is hidden, not closed, because closing it would end the program.
void TStartUp::NextBtnClick() {
    Program.Disclaimer->Show();
    Hide();
}

void TStartUp::ExitBtnClick() {
    App().Terminate();
}

// Closing the window by any means ends the program, the same way Exit does.
void TStartUp::FormClose() {
    App().Terminate();
}

// The help file is set again on each click, taken from the program folder, and the start screen's
// own topic is opened.
void TStartUp::Button1Click() {
    App().SetHelpFile(Program.Location.ExeFolder + u'/' + Program.Literals.HelpFile);
    App().HelpJump(Program.Literals.StartUpHelpTopic);
}
