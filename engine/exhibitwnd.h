#pragma once

#include "screen.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

// The exhibit window: shows the current question's exhibit as text or as a picture, or starts
// it when it is a program. Loads only when it goes from hidden to shown.
class TExhibitWnd : public TScreen {
    Q_OBJECT
public:
    explicit TExhibitWnd(TProgram& program);

    QFrame* Panel1;
    QPlainTextEdit* Memo1;   // text exhibits
    QScrollArea* ScrollBox1; // over Memo1, holds Image1
    QLabel* Image1;          // picture exhibits, sized to the picture
    QPushButton* Button1;    // Close Exhibit

    void FormCreate();
    void FormShow() override;
    virtual void Button1Click();

private:
    void LoadExhibit();
};
