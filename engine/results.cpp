#include "results.h"

TResults::TResults(TProgram& program) : TScreen(program, QStringLiteral("Results")) {
    SetClientSize(629, 431);
    SetCaption(QStringLiteral("Examination Score Report"));
    SetBorder(TBorder::Single, true, true);
    SetMinimizesApplication(true);
    PlaceOnScreen();
}
