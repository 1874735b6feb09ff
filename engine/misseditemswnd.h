#pragma once

#include "screen.h"

class TMissedItemsWnd : public TScreen {
    Q_OBJECT
public:
    explicit TMissedItemsWnd(TProgram& program);
};
