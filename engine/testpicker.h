#pragma once

#include "screen.h"

#include <memory>

class QGroupBox;
class QListWidget;
class QPushButton;
class TFileListBox;

// Lets the user choose one of several installed tests.
class TTestPicker : public TScreen {
    Q_OBJECT
public:
    explicit TTestPicker(TProgram& program);
    ~TTestPicker() override;

    QGroupBox* GroupBox1;
    QListWidget* ListBox1; // item i names the test of entry i of FileListBox1
    QPushButton* BitBtn1;
    std::unique_ptr<TFileListBox> FileListBox1;

    // The picker lists the folder whose tests the start-up decision counted.
    void ListSettingsOf(const QString& folder);

    void FormShow() override;
    void FormClose() override;
    virtual void ListBox1DblClick();
    virtual void BitBtn1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TakeSelectedTest();
};
