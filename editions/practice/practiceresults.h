#pragma once

#include "results.h"

// The Practice score report: its help opens the edition's help file in the help viewer.
class TPracticeResults : public TResults {
    Q_OBJECT
public:
    explicit TPracticeResults(TProgram& program) : TResults(program) {}

    void Button3Click() override;
};
