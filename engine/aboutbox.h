#pragma once

#include "screen.h"

class TAboutBox : public TScreen {
    Q_OBJECT
public:
    explicit TAboutBox(TProgram& program);
};
