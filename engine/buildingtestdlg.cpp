/*
 * Builds the wait dialog that TControlForm::BuildTest shows while it draws the questions. It has
 * two bold lines of text and a progress bar running 0 to 100 with no percentage text.
 */
#include "buildingtestdlg.h"

#include "disclaimer.h"

#include <QLabel>
#include <QProgressBar>

TBuildingTestDlg::TBuildingTestDlg(TProgram& program)
    : TScreen(program, QStringLiteral("BuildingTestDlg")) {
    SetClientSize(289, 86);
    SetBorder(TBorder::Dialog, false, false);
    SetCaption(QStringLiteral("Please Wait"));
    SetPlacement(TPlacement::Centred);
    // Shown over the options screen for the whole build, also when the user clicks that screen.
    SetOwner(program.Disclaimer);

    QFont bold = font();
    bold.setBold(true);
    Label1 = MakeControl<QLabel>(this, QStringLiteral("Label1"), 17, 12, 255, 17,
                                 QStringLiteral("Selecting a random set of questions from the"));
    Label1->setFont(bold);
    Label1->setWordWrap(true);
    Label2 = MakeControl<QLabel>(this, QStringLiteral("Label2"), 17, 31, 233, 13,
                                 QStringLiteral("database.  This may take up to a minute."));
    Label2->setFont(bold);

    ProgressBar = MakeControl<QProgressBar>(this, QStringLiteral("ProgressBar"), 16, 56, 257, 16);
    ProgressBar->setRange(0, 100);
    ProgressBar->setTextVisible(false);
}
