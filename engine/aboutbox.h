#pragma once

#include "screen.h"

class QFrame;
class QLabel;
class QPushButton;

// The about box: the product's picture, name and version and the publisher's notice.
class TAboutBox : public TScreen {
    Q_OBJECT
public:
    explicit TAboutBox(TProgram& program);

    QFrame* Panel1;
    QLabel* ProgramIcon;
    QLabel* Label1;    // product and version
    QLabel* Copyright; // the publisher's notice
    QPushButton* OKButton;

    virtual void OKButtonClick();
};
