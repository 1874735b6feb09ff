#include "application.h"
#include "fixtures.h"
#include "testapp.h"

#include <QDir>
#include <QFile>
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
        {"", "", f, {}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(LaunchCommand(c.File, c.Parameters, c.Folder), c.Expected)
            << c.File.toStdString();
}

TEST_F(LaunchCommandTest, BareProgramNameNotInTheFolderIsLookedForOnThePath) {
    const QString shell = QStandardPaths::findExecutable("sh");
    ASSERT_FALSE(shell.isEmpty());
    EXPECT_EQ(LaunchCommand("sh.exe", "-c true", Folder.Path()),
              (TLaunchCommand{shell, {"-c", "true"}, Folder.Path()}));
    EXPECT_EQ(LaunchCommand("sh.exe", "", "").Program, shell);
}

TEST(LaunchFile, GoesThroughTheApplicationsLauncher) {
    TTestApplication test;
    LaunchFile(test.App, "Quillmont.exe", "ev1.ini", "/opt/quillmont", 1);
    EXPECT_EQ(test.Launcher->Launched,
              (QList<TLaunched>{{"Quillmont.exe", "ev1.ini", "/opt/quillmont", 1}}));
}

} // namespace
