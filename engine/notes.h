#pragma once

#include "screen.h"

class TNotes : public TScreen {
    Q_OBJECT
public:
    explicit TNotes(TProgram& program);
};
