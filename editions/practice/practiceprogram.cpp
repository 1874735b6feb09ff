/*
 * Sets up the engine for the Practice edition. The constructor fills the literals the screens
 * read, and each factory returns a new Practice version of one screen bound to this program, so
 * wherever the engine asks for a screen it gets the Practice one.
 */
#include "practiceprogram.h"

#include "practicedisclaimer.h"
#include "practiceitemreview.h"
#include "practicequestions.h"
#include "practiceresults.h"
#include "practicestartup.h"

TPracticeProgram::TPracticeProgram(TApplication& app) : TProgram(app) {
    // Set before the screens exist: their captions and the application's title come from here.
    Literals.Title = QStringLiteral("Practice Exam");
    Literals.HelpFile = QStringLiteral("practice.hlp");
    Literals.StartUpHelpTopic = QStringLiteral("Online_Guide");
    Literals.OptionsHelpTopic = QStringLiteral("The_Options_Screen");
    Literals.ScoreValueName = QStringLiteral("PracticeExamScore");
    Literals.GradeValueName = QStringLiteral("PracticeExamGrade");
}

TStartUp* TPracticeProgram::CreateStartUp() {
    return new TPracticeStartUp(*this);
}

TDisclaimer* TPracticeProgram::CreateDisclaimer() {
    return new TPracticeDisclaimer(*this);
}

TQuestions* TPracticeProgram::CreateQuestions() {
    return new TPracticeQuestions(*this);
}

TItemReview* TPracticeProgram::CreateItemReview() {
    return new TPracticeItemReview(*this);
}

TResults* TPracticeProgram::CreateResults() {
    return new TPracticeResults(*this);
}
