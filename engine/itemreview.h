#pragma once

#include "screen.h"

class QLabel;

// The item review: lists every item of the test with its mark, state and answer.
class TItemReview : public TScreen {
    Q_OBJECT
public:
    explicit TItemReview(TProgram& program);

    // The remaining time; written by the start screen and the test timer.
    QLabel* TimeLabel;
};
