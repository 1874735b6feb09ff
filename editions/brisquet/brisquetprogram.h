#pragma once

#include "program.h"

// The Brisquet program: the drill edition. Its own title, help and notes literals, its
// start and options screens' help, a question screen with an answer pad, and a selection
// that keeps to the questions marked for the drill.
class TBrisquetProgram : public TProgram {
public:
    explicit TBrisquetProgram(TApplication& app);

    // The user's own text on the answer pad while the correct answers are shown there.
    QString SavedPadText;

protected:
    TStartUp* CreateStartUp() override;
    TDisclaimer* CreateDisclaimer() override;
    TQuestions* CreateQuestions() override;
    TQSelector* CreateQSelector() override;
};

// Starts the help viewer on the edition's help file at `topic`; the file sits in the folder
// above the program folder. The outcome is not checked.
void OpenBrisquetHelp(TProgram& program, const QString& topic);
