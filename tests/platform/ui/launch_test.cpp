#include "application.h"
#include "fixtures.h"
#include "reader.h"
#include "testapp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// A program folder holding a program "Tool", a folder "Sub" with "Helper" and a document.
class LaunchCommandTest : public ::testing::Test {
protected:
    LaunchCommandTest() {
        Executable(Folder.Write("Tool", "#!/bin/sh\n"));
        QDir(Folder.Path()).mkdir("Sub");
        Executable(Folder.Write("Sub/Helper", "#!/bin/sh\n"));
        Folder.Write("Manual.PDF", "%PDF");
    }
    static void Executable(const QString& path) {
        QFile(path).setPermissions(QFile::permissions(path) | QFile::ExeOwner);
    }
    QString In(const QString& name) const { return Folder.File(name); }

    TTempFolder Folder;
};

TEST_F(LaunchCommandTest, ProgramsStartFromAnArgumentListAndDocumentsThroughXdgOpen) {
    const QString f = Folder.Path();
    struct TCase {
        QString File, Parameters, Folder;
        TLaunchCommand Expected;
    };
    const QList<TCase> cases = {
        // Found in its folder without regard to case; blanks only separate.
        {"tool.EXE", "ev123.ini  4 12", f, {In("Tool"), {"ev123.ini", "4", "12"}, f}},
        {"Tool.exe", "", f, {In("Tool"), {}, f}},
        // Double quotes keep a parameter with blanks together; nothing else is interpreted.
        {"Tool.exe",
         "\"My Tests/ev1.ini\" $HOME;x",
         f,
         {In("Tool"), {"My Tests/ev1.ini", "$HOME;x"}, f}},
        // A name with a folder is taken as given, still without regard to case.
        {In("sub/HELPER.exe"), "", "", {In("Sub/Helper"), {}, ""}},
        // Not in the folder: an unknown program stays where it was looked for.
        {"Missing.exe", "", f, {In("Missing"), {}, f}},
        // Documents go to the desktop's default application.
        {In("manual.pdf"), "page 5", f, {"xdg-open", {In("Manual.PDF")}, f}},
        // A document name that would read as an option stays a name.
        {"-missing.pdf", "", f, {"xdg-open", {"./-missing.pdf"}, f}},
        {"", "", f, {}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(LaunchCommand(c.File, c.Parameters, c.Folder), c.Expected)
            << c.File.toStdString();
}

TEST_F(LaunchCommandTest, TheOldHelpViewerIsOurHelpViewerBesideTheProgram) {
    const QString f = Folder.Path();
    const QString viewer = QCoreApplication::applicationDirPath() + "/helpviewer";
    struct TCase {
        QString File, Parameters;
        QStringList Arguments;
    };
    const QList<TCase> cases = {
        {"winhlp32.exe",
         "-i Online_Guide /opt/exams/practice.hlp",
         {"/opt/exams/practice.hlp", "Online_Guide"}},
        {"WinHlp32.EXE",
         "-I  The_Welcome_Screen   /opt/brisquets.hlp ",
         {"/opt/brisquets.hlp", "The_Welcome_Screen"}},
        // The path was never quoted: the rest of the text is the file, blanks and all,
        // and nothing in it is split or interpreted.
        {"winhlp32.exe",
         "-i The_Questions_Screen /My Exams/$HOME;x/practice.hlp",
         {"/My Exams/$HOME;x/practice.hlp", "The_Questions_Screen"}},
        {"winhlp32.exe",
         "-i Online_Guide \"/My Exams/practice.hlp\"",
         {"/My Exams/practice.hlp", "Online_Guide"}},
        // A root folder above the program doubles the separator; the viewer reads it as is.
        {"winhlp32.exe", "-i Online_Guide //practice.hlp", {"//practice.hlp", "Online_Guide"}},
        {"winhlp32.exe", "/opt/quillmont.hlp", {"/opt/quillmont.hlp"}},
        // No file: the viewer is started without one and says so.
        {"winhlp32.exe", "-i Online_Guide", {}},
        {"winhlp32.exe", "", {}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(LaunchCommand(c.File, c.Parameters, f), (TLaunchCommand{viewer, c.Arguments, f}))
            << c.Parameters.toStdString();
}

TEST(HelpViewer, ARelativeHelpFileIsTheOneInTheCurrentFolder) {
    TTestApplication test;
    TTempFolder current;
    current.Write("EV123.HLP", "[A]\n");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(current.Path()));
    test.App.SetExeName("/opt/brisquet/Brisquet");
    test.App.SetHelpFile("ev123.hlp");
    test.App.HelpContext(7);
    test.App.SetHelpFile("brisquets.hlp"); // not here: left for the viewer's own folder
    test.App.HelpJump("The_Welcome_Screen");
    QDir::setCurrent(before);
    EXPECT_EQ(test.Launcher->Started,
              (QList<TLaunchCommand>{
                  {"/opt/brisquet/helpviewer",
                   {QFileInfo(current.File("EV123.HLP")).absoluteFilePath(), "-context", "7"},
                   "/opt/brisquet"},
                  {"/opt/brisquet/helpviewer",
                   {"brisquets.hlp", "The_Welcome_Screen"},
                   "/opt/brisquet"}}));
}

TEST_F(LaunchCommandTest, BareProgramNameNotInTheFolderIsLookedForOnThePath) {
    const QString shell = QStandardPaths::findExecutable("sh");
    ASSERT_FALSE(shell.isEmpty());
    EXPECT_EQ(LaunchCommand("sh.exe", "-c true", Folder.Path()),
              (TLaunchCommand{shell, {"-c", "true"}, Folder.Path()}));
    EXPECT_EQ(LaunchCommand("sh.exe", "", "").Program, shell);
}

TEST(LaunchFile, GoesThroughTheApplicationsLauncherButForPdfBooks) {
    TTestApplication test;
    TTempFolder folder;
    folder.Write("Book.PDF", "%PDF");
    LaunchFile(test.App, "Quillmont.exe", "ev1.ini", "/opt/quillmont", 1);
    LaunchFile(test.App, "/opt/quillmont/EX1/notes.txt", "", "", 1);
    // A book opens in the program's own reader, its name matched without regard to case.
    LaunchFile(test.App, folder.File("book.pdf"), "", "", 1);
    EXPECT_EQ(test.Launcher->Launched,
              (QList<TLaunched>{{"Quillmont.exe", "ev1.ini", "/opt/quillmont", 1},
                                {"/opt/quillmont/EX1/notes.txt", "", "", 1}}));
    ASSERT_EQ(test.App.Reader().Windows().size(), 1);
    EXPECT_EQ(test.App.Reader().Windows()[0]->Path(), folder.File("Book.PDF"));
}

} // namespace
