/*
 * Declares the objective breakdown screen, which only its constructor configures.
 */
#pragma once

#include "screen.h"

class TObjectiveBreak : public TScreen {
    Q_OBJECT
public:
    explicit TObjectiveBreak(TProgram& program);
};
