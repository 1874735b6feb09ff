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
