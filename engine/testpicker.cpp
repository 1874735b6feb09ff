/*
 * Lists the test names of a folder's settings files and makes the one the user picks the test of
 * this run. The splash gives the folder through ListSettingsOf and then shows the picker. Showing
 * it reads each file's test name into a row, in the file list's order, so a row's index is also
 * its file's index. OK, or a double-click, hands that file to UseSettingsFile, hides the picker
 * and shows the start screen; closing the picker ends the program.
 */
#include "testpicker.h"

#include "filelistbox.h"
#include "listbox.h"
#include "splash.h"
#include "stregini.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

TTestPicker::TTestPicker(TProgram& program) : TScreen(program, QStringLiteral("TestPicker")) {
    SetClientSize(442, 151);
    SetCaption(program.Literals.Title);
    SetBorder(TBorder::Dialog, false, false);

    GroupBox1 = MakeControl<QGroupBox>(
        this, QStringLiteral("GroupBox1"), 8, 4, 426, 106,
        QStringLiteral("Select a test from the list below and then press the OK button."));
    QFont bold = GroupBox1->font();
    bold.setBold(true);
    GroupBox1->setFont(bold);

    ListBox1 = MakeControl<TListBox>(GroupBox1, QStringLiteral("ListBox1"), 10, 22, 406, 74);
    QFont plain = ListBox1->font();
    plain.setBold(false);
    ListBox1->setFont(plain);
    Bind(ListBox1, &QListWidget::itemDoubleClicked, [this] { ListBox1DblClick(); });
    // The viewport is watched so that clicks on the empty space below the names can be handled in
    // eventFilter.
    ListBox1->viewport()->installEventFilter(this);

    BitBtn1 = MakeControl<QPushButton>(this, QStringLiteral("BitBtn1"), 183, 117, 75, 25,
                                       QStringLiteral("OK"));
    BitBtn1->setDefault(true);
    SetDefaultButton(BitBtn1);
    Bind(BitBtn1, &QPushButton::clicked, [this] { BitBtn1Click(); });

    FileListBox1 = std::make_unique<TFileListBox>(QStringLiteral("ev*.ini"));

    SetPlacement(TPlacement::Centred);
}

TTestPicker::~TTestPicker() = default;

// This only sets the folder: the names are read when the picker is shown, so this must be called
// before Show.
void TTestPicker::ListSettingsOf(const QString& folder) {
    FileListBox1->SetDirectory(folder);
}

void TTestPicker::FormShow() {
    // Cleared first so that showing the picker again does not repeat the rows.
    ListBox1->clear();
    // Declared outside the loop so a name carries from one file to the next; if the first file has
    // no name, its row is empty.
    QString testName;
    const QStringList& entries = FileListBox1->Items();
    for (const QString& entry : entries) {
        TStRegIni settings(FileListBox1->Directory() + u'/' + entry);
        settings.SelectSection(QStringLiteral("TestInfo"));
        // A file without a name repeats the one above it.
        testName = settings.ReadText(QStringLiteral("Test Name"), testName);
        ListBox1->addItem(testName);
    }
}

void TTestPicker::FormClose() {
    // The picker has no close button; closed any other way, nothing could bring a screen back.
    App().Terminate();
}

void TTestPicker::ListBox1DblClick() {
    TakeSelectedTest();
}

void TTestPicker::BitBtn1Click() {
    TakeSelectedTest();
}

bool TTestPicker::eventFilter(QObject* watched, QEvent* event) {
    const bool press =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (watched == ListBox1->viewport() && press) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Returning true swallows the press, so a click outside every row leaves the current
        // selection in place.
        if (!ListBox1->indexAt(mouse->position().toPoint()).isValid()) {
            // A click below the names keeps the test chosen, and a double-click there takes it.
            if (event->type() == QEvent::MouseButtonDblClick)
                App().Guard([this] { ListBox1DblClick(); });
            return true;
        }
    }
    return TScreen::eventFilter(watched, event);
}

void TTestPicker::TakeSelectedTest() {
    // With nothing selected, OK does nothing and the picker stays up.
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    if (selected.isEmpty())
        return;
    // The row number indexes the file list directly, which holds because FormShow added one row
    // per file, in order.
    const int index = ListBox1->row(selected.first());
    UseSettingsFile(Program, FileListBox1->Directory(), FileListBox1->Item(index));
    // Hidden rather than closed, since closing the picker ends the program.
    Hide();
    ShowStartUpForTest(Program);
}
