#include "aboutbox.h"

TAboutBox::TAboutBox(TProgram& program) : TScreen(program, QStringLiteral("AboutBox")) {
    SetClientSize(292, 229);
    SetCaption(QStringLiteral("About"));
    SetBorder(TBorder::Dialog, false, false);
    CentreOnScreen();
}
