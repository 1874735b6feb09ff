#pragma once

#include "screen.h"

#include <memory>

class QLabel;
class TFileListBox;
class TTimer;

// The test's settings file N in folder F becomes the test of this run: its paths, the
// question table's name and the table's file name (the table is opened by the start screen).
void UseSettingsFile(TProgram& program, const QString& folder, const QString& name);

// The main screen: shown while the program starts, then hidden for good. Its timer's first
// tick decides which test the run is about.
class TSplash : public TScreen {
    Q_OBJECT
public:
    explicit TSplash(TProgram& program);
    ~TSplash() override;

    QLabel* Image1;
    // The settings files of the folder that was current at launch.
    std::unique_ptr<TFileListBox> FileListBox1;
    TTimer* Timer1;

    void FormCreate();
    void Timer1Timer();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DecideTest();
    // The list the decision counts: the launch folder's, or the program folder's when the
    // program was launched elsewhere and the launch folder holds no test.
    TFileListBox& SettingsList();
    void QuitForMissingFiles();

    std::unique_ptr<TFileListBox> FProgramFolderList;
};

// Shows the start screen for the test just located. A platform error while it first shows
// ends the program after its message: no other screen is up to go on with.
void ShowStartUpForTest(TProgram& program);
