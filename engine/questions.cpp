#include "questions.h"

#include "dbcontrols.h"
#include "timer.h"
#include "tzdbf.h"

#include <QFrame>
#include <QPushButton>

TQuestions::TQuestions(TProgram& program) : TScreen(program, QStringLiteral("Questions")) {
    SetClientSize(628, 413);
    SetCaption(QStringLiteral("Item 1"));
    SetBorder(TBorder::Single, true, true);
    SetMinimizesApplication(true);

    TzDbf1 = new TTzDbf(this);
    TzDbf1->setObjectName(QStringLiteral("TzDbf1"));
    // The table's move runs this inside the mover's own handler, so no guard of its own.
    connect(TzDbf1, &TTzDbf::DataChange, this, [this] { TzDbf1DataChange(); });

    Objective = MakeControl<TDBEdit>(this, QStringLiteral("Objective"), 0, 0, 121, 21);
    Objective->SetDataSource(TzDbf1, QStringLiteral("objective"));
    Objective->hide();

    Panel1 = MakeControl<QFrame>(this, QStringLiteral("Panel1"), 4, 5, 623, 343);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);

    ShowRefsBtn = MakeControl<QPushButton>(Panel1, QStringLiteral("ShowRefsBtn"), 512, 307, 105, 30,
                                           QStringLiteral("Show &References"));
    ShowRefsBtn->setToolTip(
        QStringLiteral("Where you can locate background information concerning this topic."));

    Timer1 = new TTimer(program.App, this, QStringLiteral("Timer1"), 60000, false);

    PlaceOnScreen();
}

void TQuestions::TzDbf1DataChange() {}
