/*
 * Drives an activation tracker through scripted runs of screen shows, hides, clicks, modal boxes
 * and switches to other programs, and checks which screens get their activate handler run and
 * which screen ends up active. Each step is a closure applied in order to one fresh TScene, whose
 * two forms feed the tracker and whose OnActivate records each handled screen's name in Ran. The
 * parameterised test compares that record and the active screen's name with each scenario's
 * expectations. Two more tests swap in handlers that call back into the tracker, to check that a
 * box closing inside the handler does not run it again, while a screen shown from it is activated.
 */
#include "activation.h"
#include "form.h"
#include "testapp.h"

#include <gtest/gtest.h>

namespace {

// The two screens of a scenario and what the model did with them.
struct TScene {
    // Declared before the forms that take Test.App, so it is built before them and destroyed after
    // them.
    TTestApplication Test;
    TForm A{Test.App, QStringLiteral("A")};
    TForm B{Test.App, QStringLiteral("B")};
    TActivationTracker Tracker;
    // Names of the screens whose handler ran, in the order they ran.
    QStringList Ran;

    TScene() {
        // The handler captures this, so the scene must stay where it was built; the tests keep it
        // on the stack and never copy it.
        Tracker.OnActivate = [this](TForm* form) { Ran << form->objectName(); };
    }
    // Any name other than 'A' gives B.
    TForm* Form(char name) { return name == 'A' ? &A : &B; }
};

using TStep = std::function<void(TScene&)>;

TStep Show(char f) {
    return [f](TScene& s) { s.Tracker.Shown(s.Form(f)); };
}
TStep Hide(char f) {
    return [f](TScene& s) { s.Tracker.Hidden(s.Form(f)); };
}
// The user clicks a screen, or the window system activates it.
TStep Click(char f) {
    return [f](TScene& s) { s.Tracker.WindowActivated(s.Form(f)); };
}
// Opens a box of the given kind and leaves it open, so later steps run under it until a Closed
// step.
TStep Open(TReturnKind kind) {
    return [kind](TScene& s) { s.Tracker.ModalOpened(kind); };
}
TStep Closed() {
    return [](TScene& s) { s.Tracker.ModalClosed(); };
}
// A box opened and closed at once, as one the user has answered.
TStep Box(TReturnKind kind) {
    return [kind](TScene& s) {
        s.Tracker.ModalOpened(kind);
        s.Tracker.ModalClosed();
    };
}
// Another program takes the focus.
TStep Away() {
    return [](TScene& s) { s.Tracker.ProgramDeactivated(); };
}

struct TScenario {
    const char* Name;
    std::vector<TStep> Steps;
    QStringList Ran;    // the handlers that ran, in order
    // Compared with the active screen's name, so "" also covers a null active screen.
    const char* Active; // "" when nothing is active
};

class ActivationScenario : public ::testing::TestWithParam<TScenario> {};

// Each scenario gets a new scene, so no state carries over between scenarios.
TEST_P(ActivationScenario, RunsTheHandlerExactlyWhenTheFocusComesFromTheProgram) {
    const TScenario& scenario = GetParam();
    TScene scene;
    for (const TStep& step : scenario.Steps)
        step(scene);
    EXPECT_EQ(scene.Ran, scenario.Ran);
    // A null active screen becomes an empty QString, matching a scenario's "".
    EXPECT_EQ(scene.Tracker.Active() ? scene.Tracker.Active()->objectName() : QString(),
              QString::fromLatin1(scenario.Active));
}

using K = TReturnKind;

// In PlainBoxClosedOverB, showing A runs A, showing B runs B, and the plain box closing over B
// runs B again, giving A, B, B; the system box and file dialog cases run nothing more after A.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, ActivationScenario,
    ::testing::Values(
        TScenario{"ShowA", {Show('A')}, {"A"}, "A"},
        TScenario{"ShowBFromA", {Show('A'), Show('B')}, {"A", "B"}, "B"},
        TScenario{
            "PlainBoxClosedOverB", {Show('A'), Show('B'), Box(K::PlainBox)}, {"A", "B", "B"}, "B"},
        TScenario{"SystemBox", {Show('A'), Box(K::SystemBox)}, {"A"}, "A"},
        TScenario{"FileDialog", {Show('A'), Box(K::FileDialog)}, {"A"}, "A"},
        TScenario{"BackFromOtherProgram", {Show('A'), Away(), Click('A')}, {"A"}, "A"},
        TScenario{"BackFromOtherProgramToAnotherScreen",
                  {Show('A'), Show('B'), Away(), Click('A')},
                  {"A", "B"},
                  "A"},
        TScenario{
            "UserClicksAWhileBActive", {Show('A'), Show('B'), Click('A')}, {"A", "B", "A"}, "A"},
        TScenario{"ClickOnTheActiveScreen", {Show('A'), Click('A')}, {"A"}, "A"},
        TScenario{"HideActive", {Show('A'), Hide('A')}, {"A"}, ""},
        TScenario{"HideInactiveKeepsActive", {Show('A'), Show('B'), Hide('A')}, {"A", "B"}, "B"},
        TScenario{"BackToAAfterHidingB",
                  {Show('A'), Show('B'), Hide('B'), Click('A')},
                  {"A", "B", "A"},
                  "A"},
        TScenario{"ShowAgainAfterHide", {Show('A'), Hide('A'), Show('A')}, {"A", "A"}, "A"},
        TScenario{"PlainBoxWithNothingActive", {Show('A'), Hide('A'), Box(K::PlainBox)}, {"A"}, ""},
        // Only the outermost box decides what the screen below sees.
        TScenario{"SystemBoxOverPlainBox",
                  {Show('A'), Open(K::PlainBox), Box(K::SystemBox), Closed()},
                  {"A", "A"},
                  "A"},
        TScenario{"PlainBoxOverFileDialog",
                  {Show('A'), Open(K::FileDialog), Box(K::PlainBox), Closed()},
                  {"A"},
                  "A"},
        // The focus belongs to the box while it is open.
        TScenario{"ClickWhileBoxOpen",
                  {Show('A'), Show('B'), Open(K::SystemBox), Click('A'), Closed()},
                  {"A", "B"},
                  "B"},
        TScenario{"OtherProgramWhilePlainBoxOpen",
                  {Show('A'), Open(K::PlainBox), Away(), Closed()},
                  {"A", "A"},
                  "A"},
        TScenario{"UnbalancedCloseIsIgnored", {Show('A'), Closed()}, {"A"}, "A"}),
    [](const ::testing::TestParamInfo<TScenario>& info) { return info.param.Name; });

// The handler opens and closes a plain box itself, which would otherwise run the handler again
// from inside itself.
TEST(ActivationTracker, BoxShownByTheHandlerItselfDoesNotStartItOver) {
    TScene scene;
    scene.Tracker.OnActivate = [&](TForm* form) {
        scene.Ran << form->objectName();
        // As an activation whose error box closes again over the same screen.
        scene.Tracker.ModalOpened(TReturnKind::PlainBox);
        scene.Tracker.ModalClosed();
    };
    scene.Tracker.Shown(&scene.A);
    EXPECT_EQ(scene.Ran, QStringList{"A"});
    // Outside the handler the same box activates the screen again.
    scene.Tracker.ModalOpened(TReturnKind::PlainBox);
    scene.Tracker.ModalClosed();
    EXPECT_EQ(scene.Ran, (QStringList{"A", "A"}));
}

// Unlike the box above, a Shown call made inside the handler still runs B's handler and leaves B
// active.
TEST(ActivationTracker, HandlerShowingAnotherScreenActivatesIt) {
    TScene scene;
    scene.Tracker.OnActivate = [&](TForm* form) {
        scene.Ran << form->objectName();
        if (form == &scene.A)
            scene.Tracker.Shown(&scene.B);
    };
    scene.Tracker.Shown(&scene.A);
    EXPECT_EQ(scene.Ran, (QStringList{"A", "B"}));
    EXPECT_EQ(scene.Tracker.Active(), &scene.B);
}

} // namespace
