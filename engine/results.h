#pragma once

#include "screen.h"

class TResults : public TScreen {
    Q_OBJECT
public:
    explicit TResults(TProgram& program);
};
