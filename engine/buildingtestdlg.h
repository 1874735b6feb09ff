#pragma once

#include "screen.h"

class QLabel;
class QProgressBar;

// The wait dialog shown while a test is built.
class TBuildingTestDlg : public TScreen {
    Q_OBJECT
public:
    explicit TBuildingTestDlg(TProgram& program);

    QLabel* Label1;
    QLabel* Label2;
    QProgressBar* ProgressBar;
};
