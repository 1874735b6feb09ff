#include "exhibitwnd.h"

TExhibitWnd::TExhibitWnd(TProgram& program) : TScreen(program, QStringLiteral("ExhibitWnd")) {
    SetClientSize(628, 429);
    SetCaption(QStringLiteral("Exhibit"));
    PlaceOnScreen();
}
