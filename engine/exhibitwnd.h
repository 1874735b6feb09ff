#pragma once

#include "screen.h"

class TExhibitWnd : public TScreen {
    Q_OBJECT
public:
    explicit TExhibitWnd(TProgram& program);
};
