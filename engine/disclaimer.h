#pragma once

#include "screen.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTextEdit;
class TrsListBox;

// The options screen: the objectives to cover, the question count and the time limit.
class TDisclaimer : public TScreen {
    Q_OBJECT
public:
    explicit TDisclaimer(TProgram& program);

    QLabel* Image1; // the product picture
    QFrame* Panel1;
    QFrame* Shape1;
    QLabel* Image2; // the publisher's logo
    QLabel* Label2;
    QLabel* Logo1;
    QLabel* Logo2;
    QLabel* Logo3;
    QGroupBox* GroupBox1;
    TrsListBox* rsListBox1;
    QPushButton* SelectAllBtn;
    QPushButton* SelectNoneBtn;
    QGroupBox* GroupBox2;
    QLabel* Label1;
    QLabel* Label3;
    QLineEdit* NumberOfQuestionsEdit;
    QLineEdit* TotalTime;
    QGroupBox* GroupBox3;
    QTextEdit* RichEdit1;
    QPushButton* HelpBtn;
    QPushButton* NextBtn;
    QStatusBar* StatusBar1;

    void FormCreate();
    void FormShow() override;
    void FormActivate() override;
    void FormClose() override;
    virtual void rsListBox1Click();
    virtual void SelectAllBtnClick();
    virtual void SelectNoneBtnClick();
    virtual void NumberOfQuestionsEditClick();
    virtual void TotalTimeClick();
    virtual void NextBtnClick();
    virtual void HelpBtnClick();

    // Objective names read when the count is missing or not a number, and at most read at all.
    static constexpr int MaxObjectiveKeys = 1000;

protected:
    // The steps of FormActivate.
    void LoadObjectives();
    void ApplyCommandLine();
    void LoadLogos();

    bool eventFilter(QObject* watched, QEvent* event) override;
};
