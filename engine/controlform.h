#pragma once

#include "screen.h"

#include <QStringList>

class TDBCheckBox;

// The hidden screen that owns the running test: its lists hold, from index 1, one item
// per question in test order; index 0 holds the placeholder "0".
class TControlForm : public TScreen {
    Q_OBJECT
public:
    explicit TControlForm(TProgram& program);

    // Draws the test for the options screen's choice and shows the question screen.
    void BuildTest();
    // Ends the test: stops the timer, grades every item left so far, fills the score report
    // and shows it in place of the question screen and the item review.
    void GradeTest();

    QStringList RecordNo;
    QStringList correctAnswers;
    QStringList userAnswers;
    QStringList marked;
    QStringList incompletes;
    QStringList Objective;
    QStringList ObjectiveNo;
    QStringList QuestionList;
    QStringList AllObjectives; // no placeholder

    // The answer key of the current question: bound to checka..checke.
    TDBCheckBox* TzCheckBox1;
    TDBCheckBox* TzCheckBox2;
    TDBCheckBox* TzCheckBox3;
    TDBCheckBox* TzCheckBox4;
    TDBCheckBox* TzCheckBox5;
};
