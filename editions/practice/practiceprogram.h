#pragma once

#include "program.h"

// The Practice program: the engine with the Practice screens and literals.
class TPracticeProgram : public TProgram {
public:
    explicit TPracticeProgram(TApplication& app);

protected:
    TStartUp* CreateStartUp() override;
    TDisclaimer* CreateDisclaimer() override;
    TQuestions* CreateQuestions() override;
    TItemReview* CreateItemReview() override;
    TResults* CreateResults() override;
};
