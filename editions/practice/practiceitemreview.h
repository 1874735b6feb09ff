#pragma once

#include "itemreview.h"

// The Practice item review: its help opens the edition's help file in the help viewer.
class TPracticeItemReview : public TItemReview {
    Q_OBJECT
public:
    explicit TPracticeItemReview(TProgram& program) : TItemReview(program) {}

    void Button6Click() override;
};
