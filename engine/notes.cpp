#include "notes.h"

TNotes::TNotes(TProgram& program) : TScreen(program, QStringLiteral("Notes")) {
    SetClientSize(629, 431);
    SetCaption(QStringLiteral("Notes"));
    PlaceOnScreen();
}
