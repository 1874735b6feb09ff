#include "controlform.h"

#include "buildingtestdlg.h"
#include "dbcontrols.h"
#include "numbers.h"
#include "qselector.h"
#include "questions.h"
#include "tzdbf.h"

TControlForm::TControlForm(TProgram& program) : TScreen(program, QStringLiteral("ControlForm")) {
    SetClientSize(280, 160);
    SetCaption(QStringLiteral("ControlForm"));
    const char* fields[] = {"checka", "checkb", "checkc", "checkd", "checke"};
    TDBCheckBox** boxes[] = {&TzCheckBox1, &TzCheckBox2, &TzCheckBox3, &TzCheckBox4, &TzCheckBox5};
    for (int i = 0; i < 5; ++i) {
        auto* box = MakeControl<TDBCheckBox>(this, QStringLiteral("TzCheckBox%1").arg(i + 1), 16,
                                             8 + 24 * i, 97, 17);
        box->setText(QString::fromLatin1(fields[i]));
        box->ValueChecked = QStringLiteral("true");
        box->ValueUnChecked = QStringLiteral("false");
        if (program.Questions)
            box->SetDataSource(program.Questions->TzDbf1, QString::fromLatin1(fields[i]));
        *boxes[i] = box;
    }
}

void TControlForm::BuildTest() {
    TApplication& app = Program.App;
    TBuildingTestDlg* dialog = Program.BuildingTestDlg;
    app.SetCursor(TCursorKind::HourGlass);
    // A click or key that lands while the table is walked is not carried out afterwards: a
    // second Start Test would build the test again over the question screen.
    TInputHold hold(app);
    dialog->Show();
    dialog->PaintNow();
    try {
        TQSelector* selector = Program.EnsureQSelector();
        selector->LoadQuestions();
        selector->PickQuestions();

        RecordNo = QStringList{QStringLiteral("0")} + selector->Master2;
        correctAnswers = QStringList{QStringLiteral("0")};
        selector->Release();
        Program.QSelector = nullptr;

        TTzDbf* table = Program.Questions->TzDbf1;
        const TDBCheckBox* boxes[] = {TzCheckBox1, TzCheckBox2, TzCheckBox3, TzCheckBox4,
                                      TzCheckBox5};
        const int n = Program.Settings.NumberOfQuestions;
        for (int i = 1; i <= n; ++i) {
            table->Go(StrToInt(RecordNo.at(i)));
            QString key;
            for (int b = 0; b < 5; ++b)
                if (boxes[b]->isChecked())
                    key += QChar(char16_t(u'A' + b));
            correctAnswers << key;
        }
    } catch (...) {
        // The error is shown by the application; the user can then choose again on the
        // options screen, which needs the dialog gone and the arrow back.
        dialog->Hide();
        app.SetCursor(TCursorKind::Default);
        hold.End();
        throw;
    }
    dialog->Hide();
    app.SetCursor(TCursorKind::Default);
    hold.End();
    Program.Questions->Show();
}
