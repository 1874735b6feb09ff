#pragma once

#include "fixtures.h"
#include "program.h"
#include "tablewriter.h"
#include "testapp.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// A question table of `records` simple questions (question, answers A to E, their checks
// and the objective "Objective 1"), every field a later screen reads being present.
TDbfTableSpec SimpleQuestionTable(int records);

// A settings file of a test named `testName`: two questions of one objective, 30 minutes.
QString OneObjectiveSettings(const QString& testName);

// A program installed in a temporary program folder and started there as a user would:
// with its own arguments and launch folder, the test seams in place and a registry file of
// its own. Restores the process's current folder and the registry setting when it goes.
class TProgramFixture {
public:
    using TProgramFactory = std::function<std::unique_ptr<TProgram>(TApplication&)>;

    TProgramFixture();
    ~TProgramFixture();
    TProgramFixture(const TProgramFixture&) = delete;
    TProgramFixture& operator=(const TProgramFixture&) = delete;

    // The program folder, holding the program file "Quillmont".
    QString ProgramFolder() const { return FProgramFolder; }
    // A folder apart from the program folder, to launch from.
    QString OtherFolder() const { return FOtherFolder; }

    // Writes the settings file `iniName` with `iniText` into `folder` and, when `records`
    // is not negative, its question table (the name's last 3 characters replaced by "dbf").
    void WriteTest(const QString& folder, const QString& iniName, const QString& iniText,
                   int records = 3) const;
    // The current user's registry, as the body of an export file after its header line.
    void WriteRegistry(const QString& body) const;
    // A small bitmap named `name` in the program folder.
    void WriteLogo(const QString& name) const;

    // Creates the program's screens as launched from `launchFolder` (the program folder
    // when empty) with `arguments`; `factory` picks the edition.
    TProgram& Start(const QStringList& arguments = {}, const QString& launchFolder = {},
                    const TProgramFactory& factory = {});
    // The splash timer's tick: the start-up decision. Returns whether it ran.
    bool FireSplash();

    bool Started() const { return FProgram != nullptr; }
    TProgram& Program() const { return *FProgram; }
    TApplication& App() const { return FTest->App; }
    TScriptedDialogs& Dialogs() const { return *FTest->Dialogs; }
    TRecordingLauncher& Launcher() const { return *FTest->Launcher; }
    TFixedClock& Clock() const { return *FTest->Clock; }

private:
    TTempFolder FTemp;
    QString FProgramFolder, FOtherFolder, FRegistryPath;
    QString FSavedFolder;
    std::optional<QByteArray> FSavedRegistry;
    std::unique_ptr<TTestApplication> FTest;
    std::unique_ptr<TProgram> FProgram;
};
