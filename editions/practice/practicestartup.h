#pragma once

#include "startup.h"

class QPlainTextEdit;

// The Practice start screen: greets the user and states the test's rules in place of the
// disclaimer, which this edition shows on its next screen.
class TPracticeStartUp : public TStartUp {
    Q_OBJECT
public:
    explicit TPracticeStartUp(TProgram& program);

    QLabel* Label1; // the test name
    QFrame* Panel2;
    QLabel* Label2;
    QPlainTextEdit* Memo1; // the instructions

    void FormShow() override;
    void Button1Click() override;
};

// The rules of a test with these settings, as the start screen states them.
QString InstructionsText(int numberOfQuestions, int timeLimit, int passingScore);
