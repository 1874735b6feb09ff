#pragma once

#include "screen.h"

#include <QStringList>

class QPushButton;
class QTextEdit;

// The missed-questions report: a sizeable window beside the score report, filled by the
// score report's "Show Me What I Missed" and shown and hidden from then on.
class TMissedItemsWnd : public TScreen {
    Q_OBJECT
public:
    explicit TMissedItemsWnd(TProgram& program);

    QTextEdit* Memo1; // the report, editable before it is printed
    QPushButton* Button1;
    QPushButton* CloseWndBtn;
    QPushButton* Button2;

    // The report's text, one entry per line.
    QStringList Lines() const;
    void SetLines(const QStringList& lines);

    void FormCreate();
    void Button1Click();
    void CloseWndBtnClick();
    void Button2Click();
};
