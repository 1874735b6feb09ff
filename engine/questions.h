#pragma once

#include "screen.h"

class QPushButton;
class QFrame;
class TDBEdit;
class TTimer;
class TTzDbf;

// The question screen: shows one item of the running test at a time.
class TQuestions : public TScreen {
    Q_OBJECT
public:
    explicit TQuestions(TProgram& program);

    // The question table: read-only, moved by the selection, the test build and navigation.
    TTzDbf* TzDbf1;
    // Hidden, bound to the field "objective"; the selection reads it.
    TDBEdit* Objective;
    QFrame* Panel1;
    QPushButton* ShowRefsBtn;
    // Counts the time limit down in whole minutes.
    TTimer* Timer1;

    // Refills the screen for the record now current.
    virtual void TzDbf1DataChange();
};
