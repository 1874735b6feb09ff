#include "splash.h"

#include "errors.h"
#include "filelistbox.h"
#include "paths.h"
#include "pictures.h"
#include "questions.h"
#include "startup.h"
#include "stregini.h"
#include "testpicker.h"
#include "textparts.h"
#include "timer.h"
#include "tzdbf.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>

namespace {

const QString SettingsMask = QStringLiteral("ev*.ini");

bool SameFolder(const QString& a, const QString& b) {
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

} // namespace

void UseSettingsFile(TProgram& program, const QString& folder, const QString& name) {
    TTestLocation& location = program.Location;
    location.TestFileName = name;
    location.TestIniPath = folder + u'/' + name;
    program.Settings.TestDbfName = WithoutLast(FileNamePart(name), 3) + QStringLiteral("dbf");
    location.TestDbfPath = WithoutLast(location.TestIniPath, 3) + QStringLiteral("dbf");
    program.Questions->TzDbf1->SetFileName(location.TestDbfPath);
}

void ShowStartUpForTest(TProgram& program) {
    program.App.EndOnError([&program] { program.StartUp->Show(); });
    // A start screen whose show handler failed stays hidden.
    if (!program.StartUp->isVisible())
        program.App.Terminate();
}

TSplash::TSplash(TProgram& program) : TScreen(program, QStringLiteral("Splash")) {
    SetClientSize(257, 98);
    SetBorder(TBorder::None, false, false);
    SetBackground(this, Qt::white);

    Image1 = MakeControl<QLabel>(this, QStringLiteral("Image1"), 6, 7, 244, 84);
    Image1->setPixmap(PublisherLogo());

    // Made before the creation handler moves to the program folder: it keeps the launch folder.
    FileListBox1 = std::make_unique<TFileListBox>(SettingsMask);

    Timer1 = new TTimer(program.App, this, QStringLiteral("Timer1"), 4000, true);
    Timer1->OnTimer = [this] { Timer1Timer(); };

    SetPlacement(TPlacement::Centred);
    FormCreate();
}

TSplash::~TSplash() = default;

void TSplash::FormCreate() {
    Program.Location.ExeFolder = DirectoryPart(App().ExeName());
    QDir::setCurrent(Program.Location.ExeFolder);
    if (!SameFolder(FileListBox1->Directory(), QDir::currentPath()))
        FProgramFolderList = std::make_unique<TFileListBox>(SettingsMask);
}

void TSplash::Timer1Timer() {
    // The decision runs once: every road switches the timer off, and a box shown on the way
    // must not let a later tick decide again.
    Timer1->SetEnabled(false);
    // Nothing is on screen yet: whatever goes wrong ends the program after its message.
    App().EndOnError([this] { DecideTest(); });
}

void TSplash::DecideTest() {
    TTestLocation& location = Program.Location;
    const QStringList& arguments = App().Arguments();
    const qsizetype argumentCount = arguments.size();
    const QString firstArgument = argumentCount > 0 ? arguments.first() : QString();

    TFileListBox* list = FileListBox1.get();
    qsizetype count = list->Count();
    // Launched elsewhere without a test there: the installed tests beside the program count.
    if (count == 0 && argumentCount == 0 && FProgramFolderList) {
        list = FProgramFolderList.get();
        count = list->Count();
    }

    Hide();
    if (count > 1 && argumentCount == 0) {
        Program.TestPicker->ListSettingsOf(list->Directory());
        Program.TestPicker->Show();
        if (!Program.TestPicker->isVisible())
            App().Terminate();
    }
    if (count == 1 && argumentCount == 0) {
        location.TestFolder = list->Directory();
        UseSettingsFile(Program, location.TestFolder, list->Item(0));
        ShowStartUpForTest(Program);
    }
    if (count == 0 && argumentCount == 0)
        QuitForMissingFiles();
    if (firstArgument.size() <= 3) {
        // An argument too short to name a settings file leads nowhere: end as with no test.
        if (argumentCount > 0)
            QuitForMissingFiles();
        return;
    }

    location.TestKey = WithoutLast(firstArgument, 4);
    TStRegIni registry(TStRegIni::TRegRoot::CurrentUser);
    const QString databaseKey = QStringLiteral("Software\\Examvale\\Database\\") + location.TestKey;
    if (registry.SectionExists(databaseKey)) {
        registry.SelectSection(databaseKey);
        location.RegDatabasePath =
            registry.ReadText(QStringLiteral("Path"), location.RegDatabasePath);
        const QString bookKey = QStringLiteral("Software\\Examvale\\Book\\") + location.TestKey;
        if (registry.SectionExists(bookKey)) {
            registry.SelectSection(bookKey);
            location.RegBookPath = registry.ReadText(QStringLiteral("Path"), location.RegBookPath);
        }
        TTzDbf* table = Program.Questions->TzDbf1;
        table->SetFileName(location.RegDatabasePath);
        try {
            table->Open();
        } catch (const EDbfError&) {
            // The start screen's file tests report a table that is not there.
        }
        Program.Settings.TestDbfName = location.RegDatabasePath;
        location.TestIniPath = WithoutLast(location.RegDatabasePath, 3) + QStringLiteral("ini");
        location.TestDbfPath = location.RegDatabasePath;
        ShowStartUpForTest(Program);
        return;
    }

    location.TestFolder = FileListBox1->Directory();
    // A test named from elsewhere may still be one installed beside the program.
    const QString besideProgram = location.ExeFolder + u'/' + firstArgument;
    if (!FileExists(location.TestFolder + u'/' + firstArgument) && FileExists(besideProgram))
        location.TestFolder = location.ExeFolder;
    UseSettingsFile(Program, location.TestFolder, firstArgument);
    ShowStartUpForTest(Program);
}

void TSplash::QuitForMissingFiles() {
    App().SystemMessageBox(QStringLiteral("Required files cannot be found. Quitting application."),
                           QStringLiteral("Error"), QMessageBox::Critical, QMessageBox::Ok);
    App().Terminate();
}

void TSplash::paintEvent(QPaintEvent* event) {
    TScreen::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
