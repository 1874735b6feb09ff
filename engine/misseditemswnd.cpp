#include "misseditemswnd.h"

TMissedItemsWnd::TMissedItemsWnd(TProgram& program)
    : TScreen(program, QStringLiteral("MissedItemsWnd")) {
    SetClientSize(629, 431);
    SetCaption(QStringLiteral("Missed Items"));
    PlaceOnScreen();
}
