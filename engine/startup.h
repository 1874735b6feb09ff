#pragma once

#include "screen.h"

#include <memory>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTextEdit;
class TFileListBox;

// The start screen: shows the located test, reads its settings and opens its question table.
class TStartUp : public TScreen {
    Q_OBJECT
public:
    explicit TStartUp(TProgram& program);
    ~TStartUp() override;

    QLabel* Image1; // the product picture
    QFrame* Panel1;
    QFrame* Shape1;
    QLabel* Image2; // the publisher's logo
    QGroupBox* GroupBox1;
    QGroupBox* GroupBox2;
    QTextEdit* RichEdit1;
    QLabel* Logo1;
    QLabel* Logo2;
    QLabel* Logo3;
    QPushButton* Button1;
    QPushButton* ExitBtn;
    QPushButton* NextBtn;
    // The folder of the hidden folder list: the program folder, current when this was made.
    QString DirectoryListBox1;
    // Hidden "*.ini" list; only its folder, the program folder, is used.
    std::unique_ptr<TFileListBox> FileListBox1;

    void FormCreate();
    void FormShow() override;
    void FormClose() override;
    virtual void NextBtnClick();
    virtual void ExitBtnClick();
    virtual void Button1Click();

protected:
    // The steps of FormShow, for editions that arrange them differently.
    // A required test file is missing: tells the user and asks the program to end.
    void ReportMissingFiles();
    // TestFileName, ExhibitFolder and the settings file's values.
    void ReadTestSettings();
    void SetPassPercent();
    void ShowReferencesButton();
    void ResetTime();
    virtual void SetBookFile();
    void OpenQuestionTable();
    void LoadLogos();
};
