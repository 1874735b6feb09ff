#pragma once

#include "disclaimer.h"

class QPlainTextEdit;

// The Practice disclaimer screen: the options screen with its choices hidden, so Start takes
// every objective (or the command line's), the settings file's count and its time limit.
class TPracticeDisclaimer : public TDisclaimer {
    Q_OBJECT
public:
    explicit TPracticeDisclaimer(TProgram& program);

    QFrame* Panel2;
    QPlainTextEdit* Memo2; // the publisher's disclaimer
    QLabel* Label4;        // the publisher's notice
    QPushButton* Button1;  // Start
    QPushButton* Button2;  // Previous
    QPushButton* Button3;  // Help
    QPushButton* ExitBtn;

    void FormShow() override;
    void HelpBtnClick() override;
    virtual void Button2Click();
    virtual void ExitBtnClick();
};
