#pragma once

#include "questions.h"

class QLabel;
class QPushButton;
class TDBText;

// The Practice question screen: no menu, status line, answers or references; the time left
// stands at the top right, the select note under the answers, and Help and Exit are buttons.
class TPracticeQuestions : public TQuestions {
    Q_OBJECT
public:
    explicit TPracticeQuestions(TProgram& program);

    QLabel* Label1;   // the time left
    TDBText* TzText1; // the select note
    QPushButton* HelpBtn;
    QPushButton* ExitBtn;

    void TzDbf1DataChange() override;
    void FormActivate() override;
    void Timer1Timer() override;
    void RichEdit6ResizeRequest() override;
    void HelpBtnClick();
    void ExitBtnClick();
};
