#pragma once

#include <functional>

class TForm;

// Where the focus comes back from when a screen of the program becomes active again.
enum class TReturnKind {
    Screen,      // another screen of the program
    PlainBox,    // the application's plain message box
    SystemBox,   // a system message box
    FileDialog,  // an open or save dialog
    OtherProgram // the user came back from another program
};

// Decides when a screen's activation handler runs: when the screen is shown, and when the
// focus comes to it from another screen of the program or from the plain message box; not
// when the user comes back from another program, an open or save dialog or a system box.
class TActivationTracker {
public:
    // Runs a screen's activation handler.
    std::function<void(TForm*)> OnActivate;

    TForm* Active() const { return FActive; }
    bool ModalOpen() const { return FModalDepth > 0; }

    // A screen was shown: it becomes the active one and its handler runs.
    void Shown(TForm* form);
    // A screen was hidden; when it was the active one, nothing is active until the window
    // system or a show makes another screen active.
    void Hidden(TForm* form);
    // The window system made `form` the active window (or the user clicked it). The handler
    // runs when another screen was active, not when the user comes back from another program.
    void WindowActivated(TForm* form);
    // The program lost the focus to another program.
    void ProgramDeactivated();
    // A modal box or dialog is about to open over the active screen, and has closed. Only the
    // outermost one decides whether the screen below is activated again.
    void ModalOpened(TReturnKind kind);
    void ModalClosed();

private:
    void Activate(TForm* form, bool runHandler);

    TForm* FActive = nullptr;
    // The screen whose handler runs now: a box it shows does not start it over when closed.
    TForm* FRunning = nullptr;
    TReturnKind FModalKind = TReturnKind::Screen;
    int FModalDepth = 0;
    bool FAway = false; // the focus went to another program
};
