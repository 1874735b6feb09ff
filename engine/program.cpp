/*
 * Owns the program's fifteen screens. It creates them in a fixed order through virtual factory
 * methods that an edition may override, finishes each one as soon as it exists, and deletes them
 * in the reverse order. Start runs creation and the first Show under the application's error
 * handler. The selector is the one screen that can be rebuilt later: EnsureQSelector creates it
 * again when its pointer has been cleared.
 */
#include "program.h"

#include "aboutbox.h"
#include "buildingtestdlg.h"
#include "controlform.h"
#include "disclaimer.h"
#include "exhibitwnd.h"
#include "itemreview.h"
#include "misseditemswnd.h"
#include "notes.h"
#include "objectivebreak.h"
#include "qselector.h"
#include "questions.h"
#include "results.h"
#include "splash.h"
#include "startup.h"
#include "testpicker.h"

namespace {

// The finishing step runs once the edition's constructor is done with the screen.
template <typename TScreenClass> TScreenClass* Finished(TScreenClass* screen) {
    // Called after the whole constructor chain has run, so the finishing step sees an edition's
    // subclass fully built.
    screen->FinishCreation();
    return screen;
}

} // namespace

TProgram::TProgram(TApplication& app) : App(app) {}

TProgram::~TProgram() {
    // Later screens may refer to earlier ones while they go, so they go first.
    delete AboutBox;
    delete TestPicker;
    delete MissedItemsWnd;
    delete Notes;
    delete ExhibitWnd;
    delete QSelector;
    delete BuildingTestDlg;
    delete ObjectiveBreak;
    delete Results;
    delete ControlForm;
    delete ItemReview;
    delete Questions;
    delete Disclaimer;
    delete StartUp;
    delete Splash;
}

void TProgram::CreateForms() {
    // The title comes from Literals, so an edition must have set its literals before CreateForms
    // runs.
    App.SetTitle(Literals.Title);
    // Each screen's creation handler runs as it is created, before the next one exists.
    Splash = Finished(CreateSplash());
    StartUp = Finished(CreateStartUp());
    Disclaimer = Finished(CreateDisclaimer());
    Questions = Finished(CreateQuestions());
    ItemReview = Finished(CreateItemReview());
    ControlForm = Finished(CreateControlForm());
    Results = Finished(CreateResults());
    ObjectiveBreak = Finished(CreateObjectiveBreak());
    BuildingTestDlg = Finished(CreateBuildingTestDlg());
    QSelector = Finished(CreateQSelector());
    ExhibitWnd = Finished(CreateExhibitWnd());
    Notes = Finished(CreateNotes());
    MissedItemsWnd = Finished(CreateMissedItemsWnd());
    TestPicker = Finished(CreateTestPicker());
    AboutBox = Finished(CreateAboutBox());
}

void TProgram::Start() {
    // Creation and the splash share one handler, so a failure while building any screen also keeps
    // the splash from showing.
    App.EndOnError([this] {
        CreateForms();
        Splash->Show();
    });
}

// Each factory only constructs; CreateForms and EnsureQSelector add the finishing step.
TSplash* TProgram::CreateSplash() {
    return new TSplash(*this);
}
TStartUp* TProgram::CreateStartUp() {
    return new TStartUp(*this);
}
TDisclaimer* TProgram::CreateDisclaimer() {
    return new TDisclaimer(*this);
}
TQuestions* TProgram::CreateQuestions() {
    return new TQuestions(*this);
}
TItemReview* TProgram::CreateItemReview() {
    return new TItemReview(*this);
}
TControlForm* TProgram::CreateControlForm() {
    return new TControlForm(*this);
}
TResults* TProgram::CreateResults() {
    return new TResults(*this);
}
TObjectiveBreak* TProgram::CreateObjectiveBreak() {
    return new TObjectiveBreak(*this);
}
TBuildingTestDlg* TProgram::CreateBuildingTestDlg() {
    return new TBuildingTestDlg(*this);
}
TQSelector* TProgram::EnsureQSelector() {
    // A cleared pointer gets a fresh selector through the same virtual factory and finishing step
    // used at start-up, so an edition's own selector class is kept.
    if (!QSelector)
        QSelector = Finished(CreateQSelector());
    return QSelector;
}

TQSelector* TProgram::CreateQSelector() {
    return new TQSelector(*this);
}
TExhibitWnd* TProgram::CreateExhibitWnd() {
    return new TExhibitWnd(*this);
}
TNotes* TProgram::CreateNotes() {
    return new TNotes(*this);
}
TMissedItemsWnd* TProgram::CreateMissedItemsWnd() {
    return new TMissedItemsWnd(*this);
}
TTestPicker* TProgram::CreateTestPicker() {
    return new TTestPicker(*this);
}
TAboutBox* TProgram::CreateAboutBox() {
    return new TAboutBox(*this);
}
