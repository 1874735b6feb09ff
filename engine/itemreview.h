#pragma once

#include "screen.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class TrsListBox;

// The item review: lists every item of the test with its mark, state and answer. From here
// the user jumps to an item, starts browsing the marked or incomplete ones, prints the
// list or grades the test.
class TItemReview : public TScreen {
    Q_OBJECT
public:
    explicit TItemReview(TProgram& program);

    // The remaining time; written by the start screen and the test timer.
    QLabel* TimeLabel;
    TrsListBox* rsListBox1;
    QTextEdit* RichEdit1; // hidden: the printout is composed here
    QLabel* Image1;
    QLabel* Label1;
    QLabel* Image2;
    QLabel* Label2;
    QPushButton* Button1; // Review Marked
    QPushButton* Button2; // Review Incomplete
    QPushButton* Button3; // Grade Now
    QPushButton* Button6; // Help
    QPushButton* Button5; // Print
    QPushButton* Button4; // Review Item
    QLineEdit* Edit1;

    void FormCreate();
    void FormShow() override;
    void FormClose() override;
    void rsListBox1DblClick();
    void rsListBox1Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    virtual void Button6Click();

    // The list's line of item k: number, mark and incomplete glyph codes, answer, excerpt.
    QString ItemReviewLine(int k) const;
    // Shows item k on the question screen with Next and Previous, and closes the review.
    void JumpToItem(int k);

protected:
    // The screen has no close box: only the program closes it.
    void closeEvent(class QCloseEvent* event) override;

private:
    void StartBrowsing(TrsListBox* list, QPushButton* forward, QPushButton* backward,
                       QPushButton* otherForward, QPushButton* otherBackward);
    void RetryNumber(const QString& message);
};
