/*
 * Sets up the otherwise empty objective breakdown screen: size, caption, single border and
 * placement above centre.
 */
#include "objectivebreak.h"

TObjectiveBreak::TObjectiveBreak(TProgram& program)
    : TScreen(program, QStringLiteral("ObjectiveBreak")) {
    SetClientSize(629, 431);
    SetCaption(QStringLiteral("Objective Breakdown"));
    SetBorder(TBorder::Single, true, true);
    SetPlacement(TPlacement::AboveCentre);
}
