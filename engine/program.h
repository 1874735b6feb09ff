#pragma once

#include "application.h"
#include "random.h"

#include <QString>
#include <QStringList>
#include <array>

class TSplash;
class TStartUp;
class TDisclaimer;
class TQuestions;
class TItemReview;
class TControlForm;
class TResults;
class TObjectiveBreak;
class TBuildingTestDlg;
class TQSelector;
class TExhibitWnd;
class TNotes;
class TMissedItemsWnd;
class TTestPicker;
class TAboutBox;

// What one edition sets apart from the others: captions, help, score names, notes.
struct TEditionLiterals {
    QString Title = QStringLiteral("Quillmont");
    QString HelpFile = QStringLiteral("quillmont.hlp");
    QString StartUpHelpTopic = QStringLiteral("Quillmont_Online_Reference_Guide");
    QString OptionsHelpTopic = QStringLiteral("The_Options_Screen");
    QString ScoreValueName = QStringLiteral("QuillmontScore");
    QString GradeValueName = QStringLiteral("QuillmontGrade");
    QString NotesPrefix = QStringLiteral("QMnotes");
    QString StartOverProgram = QStringLiteral("Quillmont.exe");
};

// The test's settings, read by the start screen; numbers 0 and texts empty at start.
struct TTestSettings {
    QString TestName;
    int NumberOfQuestions = 0;
    int TimeLimit = 0;
    int PassingScore = 0;
    int PassPercent = 0;
    int MinutesLeft = 0;
    int WriteScores = 0;
    int ShowLinks = 0;
    int ShowChapter = 0;
    int ShowReferences = 0;
    QString BookFileFormat;
    QString BookFile;
    QString ExhibitFolder;
    QString CurrentFolder; // the program folder with a trailing delimiter
    QString TestDbfName;
    int RecordCount = 0;
};

// Where the test is: set once per run by the start-up decision.
struct TTestLocation {
    QString ExeFolder;
    QString TestFileName;
    QString TestFolder;
    QString TestIniPath;
    QString TestDbfPath;
    QString TestKey;
    QString RegDatabasePath;
    QString RegBookPath;
};

// The selection's working values.
struct TSelectionState {
    std::array<QString, 31> ObjectiveNames; // 1..30
    std::array<int, 31> AvailableCount{};   // 1..30
    int TotalAvailable = 0;
    int ActiveObjectives = 0;
    int QuestionsPerObjective = 0;
};

// One running program: the edition's literals, the program-wide variables and the fifteen
// screens. A test builds a fresh one and throws it away.
class TProgram {
public:
    explicit TProgram(TApplication& app);
    virtual ~TProgram();
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

    // Creates the fifteen screens in their fixed order; Splash first, the main screen. Each
    // is finished (font and place) as soon as its edition's constructor is done.
    void CreateForms();
    // The program's start: the screens, then the splash screen. A failure on the way is
    // shown and ends the program, which has nothing on screen to go on with.
    void Start();
    // A completed build releases the selector; a further build starts from a fresh one.
    TQSelector* EnsureQSelector();

    TApplication& App;
    TEditionLiterals Literals;
    TTestSettings Settings;
    TTestLocation Location;
    TSelectionState Selection;
    TRandom Random;
    int CurrentItem = 0;
    std::array<int, 31> ObjectiveAsked{};   // 1..30
    std::array<int, 31> ObjectiveCorrect{}; // 1..30

    TSplash* Splash = nullptr;
    TStartUp* StartUp = nullptr;
    TDisclaimer* Disclaimer = nullptr;
    TQuestions* Questions = nullptr;
    TItemReview* ItemReview = nullptr;
    TControlForm* ControlForm = nullptr;
    TResults* Results = nullptr;
    TObjectiveBreak* ObjectiveBreak = nullptr;
    TBuildingTestDlg* BuildingTestDlg = nullptr;
    TQSelector* QSelector = nullptr;
    TExhibitWnd* ExhibitWnd = nullptr;
    TNotes* Notes = nullptr;
    TMissedItemsWnd* MissedItemsWnd = nullptr;
    TTestPicker* TestPicker = nullptr;
    TAboutBox* AboutBox = nullptr;

protected:
    // An edition replaces the screens it changes.
    virtual TSplash* CreateSplash();
    virtual TStartUp* CreateStartUp();
    virtual TDisclaimer* CreateDisclaimer();
    virtual TQuestions* CreateQuestions();
    virtual TItemReview* CreateItemReview();
    virtual TControlForm* CreateControlForm();
    virtual TResults* CreateResults();
    virtual TObjectiveBreak* CreateObjectiveBreak();
    virtual TBuildingTestDlg* CreateBuildingTestDlg();
    virtual TQSelector* CreateQSelector();
    virtual TExhibitWnd* CreateExhibitWnd();
    virtual TNotes* CreateNotes();
    virtual TMissedItemsWnd* CreateMissedItemsWnd();
    virtual TTestPicker* CreateTestPicker();
    virtual TAboutBox* CreateAboutBox();
};
