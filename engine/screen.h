#pragma once

#include "form.h"
#include "program.h"

// A screen of the exam engine: reaches the other screens and the program-wide variables
// through the program that owns it.
class TScreen : public TForm {
    Q_OBJECT
public:
    TScreen(TProgram& program, const QString& name) : TForm(program.App, name), Program(program) {}

    TProgram& Program;
};

// An edition's screen drops a control its base screen made: the control is deleted and the
// base's pointer to it set to null.
template <typename Control> void Remove(Control*& control) {
    delete control;
    control = nullptr;
}
