#pragma once

#include "questions.h"

class TBrisquetProgram;
class QLabel;

// The Brisquet question screen: a drill. The user writes an answer of their own on the answer
// pad, reveals the correct answers there and hides them again, and steps through the set.
// Nothing is answered with boxes, marked, reviewed or graded.
class TBrisquetQuestions : public TQuestions {
    Q_OBJECT
public:
    explicit TBrisquetQuestions(TBrisquetProgram& program);

    QTextEdit* RichEdit8; // the answer pad
    QPushButton* HideAnswersBtn;
    // Shows the chapter over ChapterRef, which the references show and hide, word-wrapped.
    TDBText* ChapterRefText;
    TDBEdit* TzSelectNoteEdit;
    TDBCheckBox* Brisquet;
    QAction* Paste1;
    QAction* OpenHelp1;

    void TzDbf1DataChange() override;
    void FormActivate() override;
    void Timer1Timer() override;
    void ShowAnswersBtnClick() override;
    virtual void HideAnswersBtnClick();
    void NewNextBtnClick() override;
    void newPrevBtnClick() override;
    void Copy1Click() override;
    virtual void Paste1Click();
    virtual void OpenHelp1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetPadColor(const QColor& color);

    TBrisquetProgram& FBrisquet;
};
