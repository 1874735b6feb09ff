#include "activation.h"

void TActivationTracker::Shown(TForm* form) {
    FAway = false;
    Activate(form, true);
}

void TActivationTracker::Hidden(TForm* form) {
    if (FActive == form)
        FActive = nullptr;
}

void TActivationTracker::WindowActivated(TForm* form) {
    // While a box is open the focus belongs to it; its closing decides.
    if (FModalDepth > 0)
        return;
    const bool run = form != FActive && !FAway;
    FAway = false;
    Activate(form, run);
}

void TActivationTracker::ProgramDeactivated() {
    if (FModalDepth == 0)
        FAway = true;
}

void TActivationTracker::ModalOpened(TReturnKind kind) {
    if (FModalDepth++ == 0)
        FModalKind = kind;
}

void TActivationTracker::ModalClosed() {
    if (FModalDepth == 0 || --FModalDepth > 0)
        return;
    const bool back = FModalKind == TReturnKind::PlainBox || FModalKind == TReturnKind::Screen;
    FModalKind = TReturnKind::Screen;
    if (back && FActive)
        Activate(FActive, true);
}

void TActivationTracker::Activate(TForm* form, bool runHandler) {
    FActive = form;
    // A box shown by the handler itself must not start the handler over when it closes.
    if (!runHandler || !OnActivate || form == FRunning)
        return;
    TForm* outer = FRunning;
    FRunning = form;
    struct TRestore {
        TForm*& Running;
        TForm* Outer;
        ~TRestore() { Running = Outer; }
    } restore{FRunning, outer};
    OnActivate(form);
}
