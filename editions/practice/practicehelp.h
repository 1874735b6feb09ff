#pragma once

#include <QString>

class TProgram;

// Opens `topic` of the edition's help file, which sits in the folder above the program
// folder, by starting the help viewer there.
void PracticeHelp(TProgram& program, const QString& topic);
