#pragma once

#include "screen.h"

#include <QDateTime>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;
class TOvcMeter;

// The score report: the last screen of a test. The grader fills its fields and shows it;
// from here the user prints, reads the missed questions or ends the program.
class TResults : public TScreen {
    Q_OBJECT
public:
    explicit TResults(TProgram& program);

    QLabel* Label2;
    TOvcMeter* RequiredScoreGauge;
    QLabel* Label3;
    TOvcMeter* UserScoreGauge;
    QLabel* Label7;
    QLabel* Label9;
    QLabel* Label8;
    QLabel* Label4;
    QLineEdit* PassingScoreEdit;
    QLabel* Label5;
    QLineEdit* UserScore;
    QLabel* Label6;
    QLineEdit* Grade;
    QLabel* Label10;
    QListWidget* ObjectiveAnalysisList;
    QTextEdit* RichEdit1; // hidden: the printout is composed here
    QLabel* Label11;
    QPushButton* Button1;
    QPushButton* ShowMeWhatIMissedBtn;
    QPushButton* Button3;
    QPushButton* Button2;

    void FormShow() override;
    // Writes the score file, each time the screen becomes the program's active window; a
    // failure is shown, and tried again once the box is closed and before the program ends.
    void FormActivate() override;
    void FormClose() override;
    void Button1Click();
    virtual void ShowMeWhatIMissedBtnClick();
    virtual void Button3Click();
    void Button2Click();

    // <the question table's name less its last 3 characters>ini, less its folder and its
    // first 2 characters ("ev123.dbf" gives "123.ini"), in the folder that plays the
    // Windows directory.
    QString ScoreFilePath() const;

private:
    // The whole report in one replace of the score file, under the score folder's lock.
    void WriteScoreFile();
    // The same, leaving a failure unsaid: it was said when it first happened.
    void WriteScoresQuietly();

    // The last write of this run's scores failed.
    bool FScoresPending = false;
};

// The printout's date and time: the locale's short date, a blank and its long time.
QString PrintoutDateTime(const QDateTime& when);
